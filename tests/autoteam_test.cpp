// The auto team: the reading of free processors, its trials against one thread, and a team
// that gives way to other work.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/generation.h"
#include "engine/population.h"
#include "engine/restart.h"
#include "engine/run.h"
#include "runtime/cpus.h"
#include "runtime/startteam.h"
#include "runtime/teamtrial.h"

#if defined(__linux__)
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

TEST(FreeCpus, IdleAndOwnTimeOverTheWallTime)
{
    struct freecase {
        cpureading from, to;
        int free;
    };
    const cpureading zero{0.0, 0.0, 10.0, true};
    const freecase cases[] = {
        {zero, {8.0, 0.0, 11.0, true}, 8},   // eight processors idle for the second
        {zero, {3.0, 2.0, 11.0, true}, 5},   // three idle, two running this process
        {zero, {2.4, 1.0, 12.0, true}, 2},   // 1.7 on average: the nearest whole one
        {zero, {0.0, 0.2, 11.0, true}, 1},   // every processor taken elsewhere: still one
        {zero, {0.0, 0.0, 10.0, true}, 0},   // no time between the readings
        {zero, {8.0, 0.0, 11.0, false}, 0},  // the system does not tell
        {{}, {8.0, 0.0, 11.0, true}, 0},
    };
    for (const freecase& c : cases)
        EXPECT_EQ(freecpus(c.from, c.to), c.free) << c.to.idle << " idle, " << c.to.own << " own";
}

TEST(FreeCpus, ReadingCountsThisProcessesTime)
{
    const cpureading before = readcpus();
    if (!before.known)
        GTEST_SKIP() << "the system does not tell how busy its processors are";
    // Spins until the reading shows 0.2 s of this process's time, however busy the
    // machine; a reading that misses the process's time never gets there.
    cpureading after = before;
    volatile unsigned sink = 0;
    while (after.known && after.own - before.own < 0.2 && after.wall - before.wall < 20.0) {
        for (int i = 0; i < 1000000; ++i)
            sink = sink + 1;
        after = readcpus();
    }
    ASSERT_TRUE(after.known);
    EXPECT_GE(after.own - before.own, 0.2);
    EXPECT_GE(after.idle, before.idle);
    EXPECT_GE(freecpus(before, after), 1);
}

// A cgroup file system in a temporary folder: files by path under it, and the process's
// cgroup file.
struct cgroupcase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string self;
    int cpus;
};

TEST(CpuQuota, ReadFromTheGroupUpToTheRoot)
{
    const cgroupcase cases[] = {
        {"none", {}, "0::/\n", 0},
        {"v2 unlimited", {{"cpu.max", "max 100000"}}, "0::/\n", 0},
        {"v2 one and a half", {{"cpu.max", "150000 100000"}}, "0::/\n", 2},
        {"v2 nested, the parent smaller",
         {{"a/cpu.max", "400000 100000"}, {"a/b/cpu.max", "max 100000"}, {"cpu.max", "300000 100000"}},
         "0::/a/b\n",
         3},
        {"v2 path beyond the container's root", {{"cpu.max", "200000 100000"}}, "0::/host/container\n", 2},
        {"v2 damaged", {{"cpu.max", "lots 100000"}}, "0::/\n", 0},
        {"v1 cpu,cpuacct",
         {{"cpu,cpuacct/job/cpu.cfs_quota_us", "50000"}, {"cpu,cpuacct/job/cpu.cfs_period_us", "100000"}},
         "4:memory:/job\n2:cpu,cpuacct:/job\n",
         1},
        {"v1 no quota", {{"cpu/cpu.cfs_quota_us", "-1"}, {"cpu/cpu.cfs_period_us", "100000"}}, "1:cpu:/\n", 0},
        {"v1 cpuset is not cpu",
         {{"cpuset/cpu.cfs_quota_us", "50000"}, {"cpuset/cpu.cfs_period_us", "100000"}},
         "3:cpuset:/\n",
         0},
    };
    for (const cgroupcase& c : cases) {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("formwright-cgroup-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        for (const auto& [path, text] : c.files) {
            std::filesystem::create_directories((root / path).parent_path());
            std::ofstream(root / path) << text << "\n";
        }
        std::ofstream(root / "self") << c.self;
        EXPECT_EQ(quotacpus(root.string(), (root / "self").string()), c.cpus) << c.name;
        std::filesystem::remove_all(root);
    }
}

// The trial on a simulated clock: each generation costs what the machine's cost table says
// for the team the trial chose, and each reading reports the free processors of its time.
struct machine {
    const char* name;
    int (*free)(double now);
    double (*cost)(int members);  // seconds per generation; members 1: one thread
};

struct simulated {
    double generations = 0.0;  // done in the simulated time
    std::vector<int> tried;    // each size a trial started with, in order
    teamchoice last;
};

simulated simulate(const machine& m, double seconds)
{
    teamtrial t;
    starttrial(t, 0.0);
    simulated out;
    int block = -1;
    for (double now = 0.0; now < seconds; out.generations += 1.0) {
        now += m.cost(out.last.alone ? 1 : out.last.members);
        out.last = steptrial(t, now, [&m, now] { return m.free(now); });
        if (t.block == 0 && block != 0)
            out.tried.push_back(t.members);
        block = t.block;
    }
    return out;
}

template <int free>
int always(double)
{
    return free;
}

double flat(int)
{
    return 1e-3;
}
double scales(int members)
{
    return 1e-3 / (1.0 + 0.5 * (members - 1));
}
double loses(int members)
{
    return members == 1 ? 1e-3 : 1.3e-3;
}
double paysonlysmall(int members)
{
    return members == 1 ? 1e-3 : members <= 3 ? 0.7e-3 : 1.5e-3;
}
double slowgenerations(int members)
{
    return members == 1 ? 0.02 : 0.01;
}

TEST(AutoTeam, NeverSlowerThanOneThreadOnASimulatedClock)
{
    struct trialcase {
        machine m;
        double atleast;  // of one thread's generations in the same time
        int members;     // at the end
        std::vector<int> tried;
    };
    const trialcase cases[] = {
        {{"every size pays", always<8>, scales}, 4.0, 8, {8, 8, 8, 8}},
        {{"no size pays", always<8>, loses}, 0.97, 1, {8, 4, 2, 8, 4, 2}},
        {{"only small teams pay", always<8>, paysonlysmall}, 1.3, 2, {8, 4, 2, 2, 2, 2}},
        {{"a team no faster", always<4>, flat}, 0.99, 1, {4, 2, 4, 2}},
        {{"one processor free", always<1>, scales}, 1.0, 1, {}},
        {{"the system does not tell", always<0>, scales}, 1.0, 1, {}},
        {{"generations slower than a block", always<4>, slowgenerations}, 1.8, 4, {4, 4, 4, 4}},
    };
    for (const trialcase& c : cases) {
        const simulated out = simulate(c.m, 10.0);
        const double alone = 10.0 / c.m.cost(1);
        EXPECT_GE(out.generations / alone, c.atleast) << c.m.name;
        EXPECT_EQ(out.last.members, c.members) << c.m.name;
        EXPECT_FALSE(out.last.alone) << c.m.name;
        EXPECT_EQ(out.tried, c.tried) << c.m.name;
    }
}

// A reading of fewer free processors shrinks the team at that reading; one of more grows
// it only at the next trial.
TEST(AutoTeam, ShrinksAtOnceAndGrowsAtTheNextTrial)
{
    const machine m{"changing", [](double now) { return now < 1.0 ? 6 : now < 1.6 ? 3 : 9; }, scales};
    struct moment {
        double seconds;
        int members;
    };
    const moment moments[] = {
        {0.9, 6}, {1.0 + readinginterval + 0.1, 3}, {2.9, 3}, {1.0 + readinginterval + trialinterval + 0.1, 9}};
    for (const moment& at : moments)
        EXPECT_EQ(simulate(m, at.seconds).last.members, at.members) << at.seconds << " s";
}

#if defined(__linux__)

TEST(CpuQuota, AvailableProcessorsNeverExceedTheQuota)
{
    const int quota = quotacpus();
    if (quota > 0) {
        EXPECT_LE(availablecpus(), quota);
    }
    EXPECT_GE(availablecpus(), 1);
}

// One spinning process per processor the tests may run on.
std::vector<pid_t> spinners(int count)
{
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = fork();
        if (child == 0)
            for (volatile unsigned sink = 0;;)
                sink = sink + 1;
        if (child > 0)
            children.push_back(child);
    }
    return children;
}

void stop(const std::vector<pid_t>& children)
{
    for (const pid_t child : children) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
}

TEST(AutoTeam, GivesWayWhenOtherWorkTakesEveryProcessor)
{
    const int cpus = availablecpus();
    if (cpus < 2)
        GTEST_SKIP() << "one processor";
    run r;
    restart(r, 7);
    randgeneration(r);
    startteam(defaultteam(), autoteam);
    resizeteam(defaultteam(), cpus);  // as if every processor had been free at the start
    const std::vector<pid_t> children = spinners(cpus);
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) {
        nextgeneration(r);
        keepteam(defaultteam());
    }
    const int busy = teamsize(defaultteam());
    stop(children);
    EXPECT_LT(busy, cpus);
    startteam(defaultteam(), 1);
}

// Only the processors this process may run on count: narrowed to one, the reading of a
// stat file whose other processors stand idle shows that one's idle time alone.
TEST(FreeCpus, ReadingCountsOnlyTheProcessorsThisProcessMayUse)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    int mine = 0;
    while (!CPU_ISSET(mine, &all))
        ++mine;
    const int other = mine == 0 ? 1 : 0;
    const std::filesystem::path stat =
        std::filesystem::temp_directory_path() / ("formwright-stat-" + std::to_string(std::random_device{}()));
    std::ofstream(stat) << "cpu  9 9 9 9 9 9 9 9 9 9\n"
                        << "cpu" << other << " 1 0 1 900000 100000 0 0 0 0 0\n"
                        << "cpu" << mine << " 1 0 1 300 100 0 0 0 0 0\n"
                        << "intr 1 2 3\n";
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(mine, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const cpureading reading = readcpus(stat.c_str());
    sched_setaffinity(0, sizeof all, &all);
    std::filesystem::remove(stat);
    ASSERT_TRUE(reading.known);
    EXPECT_DOUBLE_EQ(reading.idle, 400.0 / static_cast<double>(sysconf(_SC_CLK_TCK)));
}

#endif

}  // namespace
