// The run's progress is one atomic word, epoch:24 | phase:8 | chunks:16 | next:16, so a
// member can only claim chunks of the run and phase it saw; whoever finishes a phase's
// last chunk opens the next. The team waits in one way everywhere: it spins for a few
// microseconds (runs and phases come back to back while evolving), then yields its core
// to other work for a few milliseconds, then sleeps until woken. Wakers lock only when
// one sleeps.
#include "engine/workers.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/cpus.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
static inline void relax()
{
    _mm_pause();
}
#else
static inline void relax() {}
#endif

namespace {

// Yielding, unlike sleeping, keeps the member's processor: on a shared host a processor
// given up comes back late, often by milliseconds, and one late member holds up every
// phase after. On a busy host, 16 threads that slept after 0.5 ms at times ran slower
// than one thread; yielding for 5 ms first kept them well ahead.
constexpr auto spin_time = std::chrono::microseconds(50);
constexpr auto yield_time = std::chrono::milliseconds(5);

struct team {
    std::vector<std::thread> threads;
    std::atomic<std::uint64_t> word{0};
    std::atomic<int> done{0};  // chunks of the open phase finished
    std::atomic<const teamphase*> phases{nullptr};
    std::atomic<int> phasecount{0};
    std::atomic<bool> stop{false};
    std::atomic<int> sleepers{0};
    std::mutex lock;
    std::condition_variable wake;
};

team crew;

unsigned epochof(std::uint64_t w)
{
    return static_cast<unsigned>(w >> 40);
}
int phaseof(std::uint64_t w)
{
    return static_cast<int>((w >> 32) & 0xFFu);
}
int chunksof(std::uint64_t w)
{
    return static_cast<int>((w >> 16) & 0xFFFFu);
}
int nextof(std::uint64_t w)
{
    return static_cast<int>(w & 0xFFFFu);
}

std::uint64_t makeword(unsigned epoch, int phase, int chunks)
{
    return (static_cast<std::uint64_t>(epoch & 0xFFFFFFu) << 40) | (static_cast<std::uint64_t>(phase) << 32) |
           (static_cast<std::uint64_t>(chunks) << 16);
}

template <class Ready>
void await(const Ready& ready)
{
    using clock = std::chrono::steady_clock;
    const clock::time_point start = clock::now();
    for (int round = 0; !ready(); ++round) {
        if ((round & 63) != 63) {
            relax();
            continue;
        }
        const clock::duration waited = clock::now() - start;
        if (waited < spin_time)
            continue;
        if (waited < yield_time) {
            std::this_thread::yield();
            continue;
        }
        std::unique_lock<std::mutex> hold(crew.lock);
        crew.sleepers.fetch_add(1);
        crew.wake.wait(hold, ready);
        crew.sleepers.fetch_sub(1);
        return;
    }
}

// Called after a sequentially consistent store a waiter may wait for: either the
// sleeper sees the change or it is counted here.
void wakesleepers()
{
    if (crew.sleepers.load() > 0) {
        {
            std::lock_guard<std::mutex> hold(crew.lock);
        }
        crew.wake.notify_all();
    }
}

// The phase after the one just finished, with its chunk count; past the last, the run's end.
std::uint64_t nextphase(unsigned epoch, int phase)
{
    const teamphase* phases = crew.phases.load();
    int next = phase + 1;
    while (next < crew.phasecount && phases[next].chunks == 0)
        ++next;
    return makeword(epoch, next, next < crew.phasecount ? phases[next].chunks : 0);
}

// Claims and runs chunks of the run of this epoch until it is over.
void takepart(unsigned epoch)
{
    std::uint64_t w = crew.word.load();
    for (;;) {
        if (epochof(w) != epoch || phaseof(w) >= crew.phasecount)
            return;
        if (nextof(w) >= chunksof(w)) {
            await([&] { return crew.stop.load() || crew.word.load() != w; });
            if (crew.stop.load())
                return;
            w = crew.word.load();
            continue;
        }
        if (!crew.word.compare_exchange_weak(w, w + 1))
            continue;
        const int phase = phaseof(w), chunks = chunksof(w);
        crew.phases.load()[phase].run(nextof(w));
        if (crew.done.fetch_add(1) + 1 == chunks) {
            crew.done.store(0);
            crew.word.store(nextphase(epoch, phase));
            wakesleepers();
        }
        w = crew.word.load();
    }
}

void member()
{
    unsigned seen = 0;
    for (;;) {
        await([&] { return crew.stop.load() || epochof(crew.word.load()) != seen; });
        if (crew.stop.load())
            return;
        seen = epochof(crew.word.load());
        takepart(seen);
    }
}

void stopall()
{
    crew.stop.store(true);
    {
        std::lock_guard<std::mutex> hold(crew.lock);
    }
    crew.wake.notify_all();
    for (std::thread& t : crew.threads)
        t.join();
    crew.threads.clear();
    crew.word.store(0);
    crew.stop.store(false);
}

struct stopper {
    ~stopper() { stopall(); }
} stopatexit;

}  // namespace

void runphases(const teamphase* phases, int count)
{
    if (crew.threads.empty()) {
        for (int p = 0; p < count; ++p)
            for (int c = 0; c < phases[p].chunks; ++c)
                phases[p].run(c);
        return;
    }
    // The previous run is over, so no member reads phases or phasecount now.
    const unsigned epoch = (epochof(crew.word.load()) + 1) & 0xFFFFFFu;
    crew.phases.store(phases);
    crew.phasecount = count;
    crew.done.store(0);
    crew.word.store(nextphase(epoch, -1));
    wakesleepers();
    takepart(epoch);
    await([&] { return phaseof(crew.word.load()) >= count; });
}

void awaitvalue(const std::atomic<unsigned>& word, unsigned value)
{
    await([&] { return word.load() == value; });
}

void publishvalue(std::atomic<unsigned>& word, unsigned value)
{
    word.store(value);
    wakesleepers();
}

void startworkers(int count)
{
    stopall();
    const int cpus = availablecpus();
    const int members = count < 1 ? 1 : count > cpus ? cpus : count;
    try {
        for (int i = 1; i < members; ++i)
            crew.threads.emplace_back(member);
    } catch (...) {
        stopall();
        throw;
    }
}

int workercount()
{
    return static_cast<int>(crew.threads.size()) + 1;
}
