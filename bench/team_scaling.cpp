// Each case restores one steady-state population, so every case evolves the same
// generations. Two cores and the busy cores are set up inside the process: the team is
// started after the process's affinity is narrowed, and the busy load is plain spinning
// threads on half the processors.
#include "bench/team_scaling.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "bench/median.h"
#include "engine/fitness.h"
#include "engine/generation.h"
#include "engine/random.h"
#include "engine/restart.h"
#include "engine/workers.h"

namespace {

struct savedstate {
    std::vector<chrome> records;
    std::uint32_t random;
};

savedstate steadystate()
{
    restart(1);
    setevalthreads(1);
    randgeneration();
    for (int g = 0; g < 300; ++g)
        nextgeneration();
    return {{chromes, chromes + population}, randomstate()};
}

// Busy threads that keep their cores from the team, as other developers' builds would.
struct busyload {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    explicit busyload(int count)
    {
        for (int i = 0; i < count; ++i)
            threads.emplace_back([this] {
                volatile unsigned sink = 0;
                while (!stop.load(std::memory_order_relaxed))
                    sink = sink + 1;
            });
    }
    ~busyload()
    {
        stop = true;
        for (std::thread& t : threads)
            t.join();
    }
};

// Confines the calling thread, and the team threads it starts, to the first cores
// processors; 0 lifts the limit. Returns false where the system cannot.
bool confine(int cores)
{
#if defined(__linux__)
    static cpu_set_t all;
    static bool saved = sched_getaffinity(0, sizeof all, &all) == 0;
    if (!saved)
        return false;
    if (cores == 0)
        return sched_setaffinity(0, sizeof all, &all) == 0;
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &some);
            ++taken;
        }
    return sched_setaffinity(0, sizeof some, &some) == 0;
#else
    return cores == 0;
#endif
}

struct scalingcase {
    const char* name;
    int threads, cores, busy;  // cores 0: every processor; busy: spinning threads beside
    std::vector<double> rates;
};

double generationspersecond(const savedstate& start, int generations)
{
    std::memcpy(chromes, start.records.data(), sizeof chromes);
    invalidatefits();
    seedrandom(start.random);
    nextgeneration();  // the first one evaluates every record
    const auto begin = std::chrono::steady_clock::now();
    for (int g = 0; g < generations; ++g)
        nextgeneration();
    return generations / std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void measure(scalingcase& c, const savedstate& start, int generations)
{
    if (!confine(c.cores))
        return;
    busyload load(c.busy);
    setevalthreads(c.threads);
    c.rates.push_back(generationspersecond(start, generations));
    setevalthreads(1);
    confine(0);
}

}  // namespace

void printteamscaling(int rounds, int generations)
{
    const int all = availablecpus();
    const savedstate start = steadystate();
    std::vector<scalingcase> cases = {
        {"1 thread", 1, 0, 0, {}},
        {"2 threads", 2, 0, 0, {}},
        {"all threads", all, 0, 0, {}},
        {"1 thread, 2 cores", 1, 2, 0, {}},
        {"2 threads, 2 cores", 2, 2, 0, {}},
        {"1 thread, half the cores busy", 1, 0, all / 2, {}},
        {"8 threads, half the cores busy", 8, 0, all / 2, {}},
        {"all threads, half the cores busy", all, 0, all / 2, {}},
    };
    for (int r = 0; r < rounds; ++r)
        for (scalingcase& c : cases)
            measure(c, start, generations);
    std::printf("Threaded generation, %d processors, median of %d interleaved rounds of %d generations\n", all, rounds,
                generations);
    for (const scalingcase& c : cases) {
        if (c.rates.empty())
            continue;
        // Each figure against one thread under the same conditions.
        const scalingcase& base = c.cores == 2 ? cases[3] : c.busy > 0 ? cases[5] : cases[0];
        std::printf("  %-34s %8.0f generations/s  %5.2f x 1 thread\n", c.name, median(c.rates),
                    median(c.rates) / median(base.rates));
    }
    std::fflush(stdout);
}
