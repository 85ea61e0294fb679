// Each case restores one steady-state population, so every case evolves the same
// generations. Two cores and the busy cores are set up inside the process: the team is
// started after the process's affinity is narrowed, and the busy load is plain spinning
// threads on half the processors.
#include "bench/team_scaling.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "bench/cachedomains.h"
#include "bench/median.h"
#include "bench/steadystate.h"
#include "engine/fitness.h"
#include "engine/generation.h"
#include "engine/random.h"
#include "runtime/cpus.h"
#include "runtime/startteam.h"

namespace {

struct savedstate {
    std::vector<chrome> records;
    std::uint32_t random;
};

savedstate steadystate()
{
    run r;
    steadystate(r, 1);
    const chrome* records = rankedrecords(r);
    return {{records, records + population}, r.random};
}

// Spinning threads that keep their cores from the team, as other developers' builds
// would. On Linux they run in a child process, so that they are other work to the
// team's reading of the processors, not time of its own process.
void spin(const std::atomic<bool>& stop)
{
    volatile unsigned sink = 0;
    while (!stop.load(std::memory_order_relaxed))
        sink = sink + 1;
}

struct busyload {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
#if defined(__linux__)
    pid_t child = -1;
    explicit busyload(int count)
    {
        if (count == 0)
            return;
        int ready[2];
        if (pipe(ready) != 0)
            return;
        child = fork();
        if (child == 0) {
            for (int i = 1; i < count; ++i)
                threads.emplace_back([this] { spin(stop); });
            const char go = 1;
            if (write(ready[1], &go, 1) != 1)
                _exit(1);
            spin(stop);
        }
        char go = 0;
        if (child > 0 && read(ready[0], &go, 1) == 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // every spinner running
        close(ready[0]);
        close(ready[1]);
    }
    ~busyload()
    {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
#else
    explicit busyload(int count)
    {
        for (int i = 0; i < count; ++i)
            threads.emplace_back([this] { spin(stop); });
    }
    ~busyload()
    {
        stop = true;
        for (std::thread& t : threads)
            t.join();
    }
#endif
};

// Confines the calling thread, and the team threads it starts, to the given processors,
// or to the first cores processors; neither lifts the limit. Returns false where the
// system cannot.
bool confine(int cores, const std::vector<int>& cpus = {})
{
#if defined(__linux__)
    static cpu_set_t all;
    static bool saved = sched_getaffinity(0, sizeof all, &all) == 0;
    if (!saved)
        return false;
    if (cores == 0 && cpus.empty())
        return sched_setaffinity(0, sizeof all, &all) == 0;
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int cpu : cpus)
        CPU_SET(cpu, &some);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &some);
            ++taken;
        }
    return sched_setaffinity(0, sizeof some, &some) == 0;
#else
    return cores == 0 && cpus.empty();
#endif
}

// The system's load average over the last minute, the machine's other work beside the
// figures; 0 where the system does not tell.
double loadaverage()
{
    double load = 0.0;
#if defined(__linux__)
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = 0.0;
        std::fclose(file);
    }
#endif
    return load;
}

struct scalingcase {
    std::string name;
    int threads, cores, busy;  // threads 0: auto; cores 0: every processor; busy: spinning threads beside
    std::vector<int> pair;     // or these two processors alone
    std::vector<double> rates;
    std::vector<double> teams;  // members at the end of each auto round
};

// Two processors of one L3 domain and, where there are two domains, one of each.
std::vector<scalingcase> paircases()
{
    const std::vector<std::vector<int>> domains = l3domains();
    std::vector<scalingcase> cases;
    const auto add = [&cases](const std::string& where, const std::vector<int>& pair) {
        const std::string cpus = " (" + std::to_string(pair[0]) + ", " + std::to_string(pair[1]) + ")";
        cases.push_back({"1 thread, " + where + cpus, 1, 0, 0, pair, {}, {}});
        cases.push_back({"2 threads, " + where + cpus, 2, 0, 0, pair, {}, {}});
        cases.push_back({"auto, " + where + cpus, 0, 0, 0, pair, {}, {}});
    };
    for (const std::vector<int>& domain : domains)
        if (domain.size() >= 2) {
            add("one L3", {domain[0], domain[1]});
            break;
        }
    if (domains.size() >= 2)
        add("two L3s", {domains[0][0], domains[1][0]});
    return cases;
}

// Every case is timed for a second at least: under other load the scheduler's sharing of
// the processors evens out only over many of its time slices, and an automatic team's
// periodic readings and trials are then in its figure, as in a run of any length. An
// automatic team is timed once it has settled (its first reading and trial take a few
// hundredths of a second).
constexpr double autosettle = 0.25, leasttimed = 1.0;  // seconds

double secondssince(std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

double generationspersecond(const savedstate& start, int generations, bool automatic)
{
    run r;
    placerecords(r, 0, population, start.records.data());
    r.random = start.random;
    nextgeneration(r);  // the first one evaluates every record
    if (automatic)
        for (const auto settling = std::chrono::steady_clock::now(); secondssince(settling) < autosettle;) {
            nextgeneration(r);
            keepteam(defaultteam());
        }
    const auto begin = std::chrono::steady_clock::now();
    int done = 0;
    for (; done < generations || secondssince(begin) < leasttimed; ++done) {
        nextgeneration(r);
        if (automatic)
            keepteam(defaultteam());
    }
    return done / secondssince(begin);
}

void measure(scalingcase& c, const savedstate& start, int generations)
{
    if (!confine(c.cores, c.pair))
        return;
    busyload load(c.busy);
    if (c.threads == 0)
        startteam(defaultteam(), autoteam);
    else
        resizeteam(defaultteam(), c.threads);
    c.rates.push_back(generationspersecond(start, generations, c.threads == 0));
    c.teams.push_back(teamsize(defaultteam()));
    resizeteam(defaultteam(), 1);
    confine(0);
}

}  // namespace

void printteamscaling(int rounds, int generations)
{
    const int all = availablecpus();
    const savedstate start = steadystate();
    const double before = loadaverage();
    const std::size_t domains = l3domains().size();
    std::vector<scalingcase> cases = {
        {"1 thread", 1, 0, 0, {}, {}, {}},
        {"2 threads", 2, 0, 0, {}, {}, {}},
        {"8 threads", 8, 0, 0, {}, {}, {}},
        {"all threads", all, 0, 0, {}, {}, {}},
        {"auto", 0, 0, 0, {}, {}, {}},
        {"1 thread, 2 cores", 1, 2, 0, {}, {}, {}},
        {"2 threads, 2 cores", 2, 2, 0, {}, {}, {}},
        {"auto, 2 cores", 0, 2, 0, {}, {}, {}},
        {"1 thread, half the cores busy", 1, 0, all / 2, {}, {}, {}},
        {"8 threads, half the cores busy", 8, 0, all / 2, {}, {}, {}},
        {"all threads, half the cores busy", all, 0, all / 2, {}, {}, {}},
        {"auto, half the cores busy", 0, 0, all / 2, {}, {}, {}},
        {"1 thread, every core busy", 1, 0, all, {}, {}, {}},
        {"all threads, every core busy", all, 0, all, {}, {}, {}},
        {"auto, every core busy", 0, 0, all, {}, {}, {}},
        // One thread against itself: how far two cases of the same code differ under this load.
        {"1 thread again, every core busy", 1, 0, all, {}, {}, {}},
    };
    for (scalingcase& c : paircases())
        cases.push_back(c);
    for (int r = 0; r < rounds; ++r)
        for (scalingcase& c : cases)
            measure(c, start, generations);
    std::printf(
        "Threaded generation, %d processors, median of %d interleaved rounds of %d generations and 1 s at least\n", all,
        rounds, generations);
    std::printf("  load average %.1f before, %.1f after; %zu L3 domain%s among the processors\n", before, loadaverage(),
                domains, domains == 1 ? "" : "s");
    for (const scalingcase& c : cases) {
        if (c.rates.empty())
            continue;
        // Each figure against one thread under the same conditions.
        const scalingcase& base = *std::find_if(cases.begin(), cases.end(), [&](const scalingcase& b) {
            return b.threads == 1 && b.cores == c.cores && b.busy == c.busy && b.pair == c.pair;
        });
        std::printf("  %-34s %8.0f generations/s  %5.2f x 1 thread", c.name.c_str(), median(c.rates),
                    median(c.rates) / median(base.rates));
        if (c.threads == 0)
            std::printf("  (team of %.0f)", median(c.teams));
        std::printf("\n");
    }
    std::fflush(stdout);
}
