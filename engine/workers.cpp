// The pool publishes each batch as one atomic word, epoch:16 | count:16 | next:32, so a
// thread can only claim indices of the batch it saw. Idle threads spin briefly (batches
// come back to back while evolving) and then sleep until the next batch.
#include "engine/workers.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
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

constexpr std::uint64_t index_mask = 0xFFFFFFFFu;
constexpr int chunk = 1;
constexpr int spin_rounds = 2000;

struct pool {
    std::vector<std::thread> threads;
    std::atomic<std::uint64_t> word{0};
    std::atomic<int> done{0};
    std::atomic<int> sleepers{0};
    std::atomic<bool> stop{false};
    void (*fn)(int) = nullptr;
    std::mutex lock;
    std::condition_variable wake;

    ~pool() { stopall(); }

    void stopall()
    {
        stop = true;
        {
            std::lock_guard<std::mutex> hold(lock);
        }
        wake.notify_all();
        for (std::thread& t : threads)
            t.join();
        threads.clear();
        stop = false;
    }
};

pool workers;

std::uint32_t epochof(std::uint64_t w) { return static_cast<std::uint32_t>(w >> 48); }
int countof(std::uint64_t w) { return static_cast<int>((w >> 32) & 0xFFFFu); }
int nextof(std::uint64_t w) { return static_cast<int>(w & index_mask); }

// Claims and runs chunks of the batch of the given epoch until none is left.
void drain(std::uint32_t epoch)
{
    std::uint64_t w = workers.word.load(std::memory_order_acquire);
    for (;;) {
        const int count = countof(w), next = nextof(w);
        if (epochof(w) != epoch || next >= count)
            return;
        const int end = next + chunk < count ? next + chunk : count;
        if (!workers.word.compare_exchange_weak(w, w + static_cast<std::uint64_t>(end - next),
                                                std::memory_order_acq_rel, std::memory_order_acquire))
            continue;
        for (int i = next; i < end; ++i)
            workers.fn(i);
        workers.done.fetch_add(end - next, std::memory_order_release);
    }
}

void worker()
{
    std::uint32_t seen = epochof(workers.word.load(std::memory_order_acquire));
    while (!workers.stop.load()) {
        for (int round = 0; round < spin_rounds && epochof(workers.word.load()) == seen; ++round)
            relax();
        if (epochof(workers.word.load()) == seen) {
            std::unique_lock<std::mutex> hold(workers.lock);
            workers.sleepers.fetch_add(1);
            workers.wake.wait(hold, [&] { return workers.stop.load() || epochof(workers.word.load()) != seen; });
            workers.sleepers.fetch_sub(1);
        }
        seen = epochof(workers.word.load(std::memory_order_acquire));
        drain(seen);
    }
}

}  // namespace

void runparallel(int count, void (*fn)(int))
{
    if (workers.threads.empty() || count <= chunk) {
        for (int i = 0; i < count; ++i)
            fn(i);
        return;
    }
    // The previous batch is finished, so no thread holds a claim: fn can change safely.
    workers.fn = fn;
    workers.done.store(0, std::memory_order_relaxed);
    const std::uint32_t epoch = (epochof(workers.word.load()) + 1) & 0xFFFFu;
    workers.word.store((static_cast<std::uint64_t>(epoch) << 48) | (static_cast<std::uint64_t>(count) << 32));
    if (workers.sleepers.load() > 0) {
        { std::lock_guard<std::mutex> hold(workers.lock); }
        workers.wake.notify_all();
    }
    drain(epoch);
    while (workers.done.load(std::memory_order_acquire) < count)
        relax();
}

void startworkers(int count)
{
    workers.stopall();
    for (int i = 1; i < count; ++i)
        workers.threads.emplace_back(worker);
}

int workercount()
{
    return static_cast<int>(workers.threads.size()) + 1;
}
