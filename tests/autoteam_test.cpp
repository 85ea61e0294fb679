// The auto team: the reading of free processors, and a team that gives way to other work.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/autoteam.h"
#include "engine/cpus.h"
#include "engine/generation.h"
#include "engine/population.h"
#include "engine/restart.h"
#include "engine/workers.h"

#if defined(__linux__)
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
    const auto start = std::chrono::steady_clock::now();
    volatile unsigned sink = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200))
        sink = sink + 1;
    const cpureading after = readcpus();
    ASSERT_TRUE(after.known);
    EXPECT_GE(after.own - before.own, 0.1);
    EXPECT_GE(after.idle, before.idle);
    EXPECT_GE(after.wall - before.wall, 0.2);
    EXPECT_LE(freecpus(before, after), availablecpus() + 1);
}

#if defined(__linux__)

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
    restart(7);
    randgeneration();
    startautoteam();
    startworkers(cpus);  // as if every processor had been free at the start
    const std::vector<pid_t> children = spinners(cpus);
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) {
        nextgeneration();
        keepautoteam();
    }
    const int busy = workercount();
    stop(children);
    EXPECT_LT(busy, cpus);
    startworkers(1);
}

TEST(AutoTeam, StartsSmallerBesideWorkReadyToRun)
{
    const int cpus = availablecpus();
    if (cpus < 2)
        GTEST_SKIP() << "one processor";
    const std::vector<pid_t> children = spinners(cpus);
    usleep(50000);  // every spinner running
    startautoteam();
    const int members = workercount();
    stop(children);
    EXPECT_LT(members, cpus);
    startworkers(1);
}

#endif

}  // namespace
