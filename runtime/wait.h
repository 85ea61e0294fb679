// How the team waits, in one way everywhere: it spins for a few microseconds (phases and
// generations come back to back while evolving), then yields its processor to other work
// for a few milliseconds, then sleeps until woken. Wakers lock only when one sleeps.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// Where waiters sleep once spinning and yielding are over.
struct waitroom {
    std::atomic<int> sleepers{0};
    std::mutex lock;
    std::condition_variable wake;
};

// Yielding, unlike sleeping, keeps the member's processor: on a shared host a processor
// given up comes back late, often by milliseconds, and one late member holds up every
// phase after. On a busy host, 16 threads that slept after 0.5 ms at times ran slower
// than one thread; yielding for 5 ms first kept them well ahead.
constexpr auto spin_time = std::chrono::microseconds(50);
constexpr auto yield_time = std::chrono::milliseconds(5);

inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Returns once ready() holds; ready is read again after every wake.
template <class Ready>
void await(waitroom& room, const Ready& ready)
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
        std::unique_lock<std::mutex> hold(room.lock);
        room.sleepers.fetch_add(1);
        room.wake.wait(hold, ready);
        room.sleepers.fetch_sub(1);
        return;
    }
}

// Called after a sequentially consistent store a waiter may wait for: either the sleeper
// sees the change or it is counted here.
inline void wakesleepers(waitroom& room)
{
    if (room.sleepers.load() > 0) {
        {
            std::lock_guard<std::mutex> hold(room.lock);
        }
        room.wake.notify_all();
    }
}

// Wakes every sleeper whether or not it has counted itself yet: for stopping.
inline void wakeall(waitroom& room)
{
    {
        std::lock_guard<std::mutex> hold(room.lock);
    }
    room.wake.notify_all();
}
