// The team on its own: every chunk once, phases in order, empty phases passed over, chunks
// that wait on earlier ones, resizing, and teams that live side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/startteam.h"
#include "runtime/team.h"

namespace {

// A run that does not end within the deadline fails the whole test program at once,
// instead of hanging it until the test driver's timeout.
struct watchdog {
    explicit watchdog(int seconds)
        : guard([this, seconds] {
              std::unique_lock<std::mutex> hold(lock);
              if (!done.wait_for(hold, std::chrono::seconds(seconds), [this] { return over; })) {
                  std::fprintf(stderr, "the team did not finish within %d s\n", seconds);
                  std::abort();
              }
          })
    {
    }
    ~watchdog()
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            over = true;
        }
        done.notify_all();
        guard.join();
    }
    std::mutex lock;
    std::condition_variable done;
    bool over = false;
    std::thread guard;
};

// Each chunk counts itself and checks that every chunk of the phase before has run.
struct countedphases {
    std::vector<int> chunks;
    std::vector<std::unique_ptr<std::atomic<int>[]>> runs;
    std::atomic<int> outoforder{0};
};

struct phasework {
    countedphases* all;
    int phase;
};

void countchunk(void* work, int chunk) noexcept
{
    const phasework& w = *static_cast<const phasework*>(work);
    countedphases& all = *w.all;
    for (int p = 0; p < w.phase; ++p)
        for (int c = 0; c < all.chunks[p]; ++c)
            if (all.runs[p][c].load() != 1)
                all.outoforder.fetch_add(1);
    all.runs[w.phase][chunk].fetch_add(1);
}

// Runs the phases of the given chunk counts and checks each chunk ran exactly once, in order;
// owned: every phase is an owned one.
void runcounted(team& crew, const std::vector<int>& chunks, bool owned = false)
{
    countedphases all;
    all.chunks = chunks;
    std::vector<phasework> works;
    for (std::size_t p = 0; p < chunks.size(); ++p) {
        all.runs.emplace_back(new std::atomic<int>[std::max(chunks[p], 1)]());
        works.push_back({&all, static_cast<int>(p)});
    }
    std::vector<teamphase> phases;
    for (std::size_t p = 0; p < chunks.size(); ++p)
        phases.push_back({chunks[p], countchunk, &works[p], owned});
    {
        watchdog deadline(60);
        runphases(crew, phases.data(), static_cast<int>(phases.size()));
    }
    for (std::size_t p = 0; p < chunks.size(); ++p) {
        int wrong = 0;
        for (int c = 0; c < chunks[p]; ++c)
            wrong += all.runs[p][c].load() != 1;
        EXPECT_EQ(wrong, 0) << "phase " << p << " of " << chunks[p] << " chunks";
    }
    EXPECT_EQ(all.outoforder.load(), 0);
}

TEST(Team, EveryChunkOnceAndPhasesInOrder)
{
    // Single phases, the largest a phase may have, and empty phases first, between and last.
    const std::vector<std::vector<int>> tables = {
        {0}, {1}, {65535}, {0, 0}, {0, 5, 0, 0, 3, 0}, {1, 1, 1}, {7, 65535, 2},
    };
    for (int members : {1, 2, 4}) {
        team crew;
        resizeteam(crew, members);
        for (const std::vector<int>& chunks : tables)
            runcounted(crew, chunks);
    }
}

// Owned phases, where each member starts from a chunk of its own: every count up to the
// most a member may own, beside plain phases, and a count above it taken the plain way.
TEST(Team, OwnedPhasesRunEveryChunkOnceAndInOrder)
{
    const std::vector<std::vector<int>> tables = {
        {1}, {2, 3}, {ownedchunks}, {0, ownedchunks - 1, 0, 5}, {ownedchunks + 1, 7}, {4, 4, 4, 4, 4, 4},
    };
    for (int members : {1, 2, 3, 8, ownedchunks + 2}) {
        team crew;
        resizeteam(crew, members);
        for (int round = 0; round < 20; ++round)
            for (const std::vector<int>& chunks : tables)
                runcounted(crew, chunks, true);
    }
}

// A probe set on the team sums every phase's time and its chunks' time.
TEST(Team, AProbeTimesEachPhase)
{
    team crew;
    resizeteam(crew, 2);
    teamprobe probe;
    crew.probe = &probe;
    runcounted(crew, {100, 0, 3}, false);
    runcounted(crew, {100, 0, 3}, true);
    crew.probe = nullptr;
    EXPECT_EQ(probe.runs, 2);
    EXPECT_GT(probe.open[0].load(), 0);
    EXPECT_GT(probe.chunks[0].load(), 0);
    EXPECT_EQ(probe.chunks[1].load(), 0) << "an empty phase runs no chunk";
    EXPECT_GT(probe.chunks[2].load(), 0);
}

// Chunk k waits for chunk k - 1 to publish: whoever holds a chunk must never be one that
// a later chunk's wait keeps from running, at any team size.
struct chainwork {
    team* crew;
    std::vector<std::atomic<unsigned>> marks;
    std::atomic<int> early{0};
    explicit chainwork(int n) : marks(n) {}
};

void chainchunk(void* work, int chunk) noexcept
{
    chainwork& w = *static_cast<chainwork*>(work);
    if (chunk > 0)
        awaitvalue(*w.crew, w.marks[chunk - 1], 7u);
    if (chunk > 0 && w.marks[chunk - 1].load() != 7u)
        w.early.fetch_add(1);
    publishvalue(*w.crew, w.marks[chunk], 7u);
}

TEST(Team, ChunksThatWaitOnEarlierChunks)
{
    for (int members : {1, 2, 3, 8}) {
        team crew;
        resizeteam(crew, members);
        chainwork work(2000);
        work.crew = &crew;
        const teamphase chain = {2000, chainchunk, &work};
        {
            watchdog deadline(60);
            runphases(crew, &chain, 1);
        }
        EXPECT_EQ(work.early.load(), 0) << members;
        EXPECT_EQ(work.marks[1999].load(), 7u) << members;
    }
}

TEST(Team, ResizesWithinTheProcessorsItMayRunOnAndRunsAfterEach)
{
    team crew;
    const int cpus = availablecpus();
    struct sizecase {
        int asked, members;
    };
    const sizecase sizes[] = {
        {3, std::min(3, cpus)}, {cpus + 5, cpus}, {0, 1}, {-4, 1}, {2, std::min(2, cpus)}, {1, 1}};
    for (const sizecase& s : sizes) {
        resizeteam(crew, s.asked);
        EXPECT_EQ(teamsize(crew), s.members) << s.asked;
        runcounted(crew, {100, 3});
    }
}

TEST(Team, StartsFixedOrAutomaticAndKeepsAFixedSize)
{
    team crew;
    ASSERT_TRUE(startteam(crew, 2));
    EXPECT_EQ(teamsize(crew), std::min(2, availablecpus()));
    keepteam(crew);
    EXPECT_EQ(teamsize(crew), std::min(2, availablecpus()));
    ASSERT_TRUE(startteam(crew, autoteam));
    EXPECT_GE(teamsize(crew), 1);
    EXPECT_LE(teamsize(crew), availablecpus());
    runcounted(crew, {50});
}

// Two teams driven from two threads at once, as two runs in one process would.
TEST(Team, TeamsSideBySideRunIndependently)
{
    team a, b;
    resizeteam(a, 2);
    resizeteam(b, 2);
    std::thread other([&b] {
        for (int round = 0; round < 200; ++round)
            runcounted(b, {17, 5});
    });
    for (int round = 0; round < 200; ++round)
        runcounted(a, {9, 31});
    other.join();
}

}  // namespace
