// The team waits in one way everywhere: it spins for a few microseconds (jobs and barrier
// partners come back to back while evolving), then yields its core to other work for a
// while, then sleeps until woken. Wakers take the lock only when someone sleeps.
#include "engine/workers.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
static inline void relax() { _mm_pause(); }
#else
static inline void relax() {}
#endif

namespace {

constexpr auto spin_time = std::chrono::microseconds(50);
constexpr auto yield_time = std::chrono::microseconds(500);

struct team {
    std::vector<std::thread> threads;
    int members = 1;
    void (*job)(int, int) = nullptr;
    std::atomic<unsigned> jobs{0};      // bumped once per job
    std::atomic<int> running{0};        // members other than 0 still in the job
    std::atomic<int> arrived{0};        // members at the present barrier
    std::atomic<unsigned> barriers{0};  // bumped when a barrier opens
    std::atomic<bool> stop{false};
    std::atomic<int> sleepers{0};
    std::mutex lock;
    std::condition_variable wake;
};

team crew;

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

// Called after a change a waiter may be waiting for, made with a sequentially
// consistent store: either the sleeper sees the change or it is counted here.
void wakesleepers()
{
    if (crew.sleepers.load() > 0) {
        { std::lock_guard<std::mutex> hold(crew.lock); }
        crew.wake.notify_all();
    }
}

void member(int index)
{
    unsigned seen = 0;
    for (;;) {
        await([&] { return crew.stop.load() || crew.jobs.load() != seen; });
        if (crew.stop.load())
            return;
        seen = crew.jobs.load();
        crew.job(index, crew.members);
        crew.running.fetch_sub(1);
        wakesleepers();
    }
}

void stopall()
{
    crew.stop.store(true);
    { std::lock_guard<std::mutex> hold(crew.lock); }
    crew.wake.notify_all();
    for (std::thread& t : crew.threads)
        t.join();
    crew.threads.clear();
    crew.members = 1;
    crew.jobs.store(0);
    crew.stop.store(false);
}

struct stopper {
    ~stopper() { stopall(); }
} stopatexit;

}  // namespace

void runteam(void (*job)(int member, int members))
{
    if (crew.members == 1) {
        job(0, 1);
        return;
    }
    // The previous job is over, so no member reads job or members now.
    crew.job = job;
    crew.running.store(crew.members - 1);
    crew.jobs.fetch_add(1);
    wakesleepers();
    job(0, crew.members);
    await([] { return crew.running.load() == 0; });
}

void teambarrier()
{
    if (crew.members == 1)
        return;
    const unsigned opened = crew.barriers.load();
    if (crew.arrived.fetch_add(1) + 1 == crew.members) {
        crew.arrived.store(0);
        crew.barriers.fetch_add(1);
        wakesleepers();
    } else {
        await([&] { return crew.barriers.load() != opened; });
    }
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
    crew.members = members;
    try {
        for (int i = 1; i < members; ++i)
            crew.threads.emplace_back(member, i);
    } catch (...) {
        stopall();
        throw;
    }
}

int workercount()
{
    return crew.members;
}
