// A run as a value: the fit cache follows every field evaluation reads and every record
// placed from outside, and runs held side by side, copied or on threads of their own,
// evolve exactly as one run alone.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "engine/fitcache.h"
#include "engine/fitness.h"
#include "engine/generation.h"
#include "engine/restart.h"
#include "engine/run.h"
#include "runtime/team.h"

namespace {

bool samerecords(const run& a, const run& b)
{
    for (int k = 0; k < population; ++k)
        if (std::memcmp(&rankedrecord(a, k), &rankedrecord(b, k), sizeof(chrome)) != 0)
            return false;
    return true;
}

bool samestate(const run& a, const run& b)
{
    return samerecords(a, b) && std::memcmp(a.graph, b.graph, sizeof a.graph) == 0 && a.gindex == b.gindex &&
           a.iterations == b.iterations && a.random == b.random;
}

void bred(run& r, std::uint32_t seed, int generations)
{
    restart(r, seed);
    randgeneration(r);
    for (int g = 0; g < generations; ++g)
        nextgeneration(r);
}

// The same run with every record evaluated afresh before the next generation.
run evaluatedafresh(const run& r)
{
    run full = r;
    invalidatefits(full);
    return full;
}

TEST(FitCache, EveryFieldEvaluationReadsMakesEveryRecordStale)
{
    struct fieldcase {
        const char* name;
        void (*change)(settingvalues& s);
    };
    const fieldcase cases[] = {
        {"length", [](settingvalues& s) { s.length += lengthstep; }},
        {"factor_angle", [](settingvalues& s) { s.factor_angle -= factorstep; }},
        {"factor_length", [](settingvalues& s) { s.factor_length += factorstep; }},
    };
    for (const fieldcase& c : cases) {
        run r;
        bred(r, 31, 20);
        c.change(r.settings);
        run full = evaluatedafresh(r);
        nextgeneration(r);
        nextgeneration(full);
        EXPECT_EQ(lastevaluated(r), population) << c.name;
        EXPECT_TRUE(samestate(r, full)) << c.name;
    }
}

TEST(FitCache, SettingsEvaluationDoesNotReadKeepTheCache)
{
    run r;
    bred(r, 32, 20);
    r.settings.mutation += mutationstep;
    r.settings.rotz += 10.0;
    nextgeneration(r);
    EXPECT_EQ(lastevaluated(r), hpopulation);
}

TEST(FitCache, PlacedRecordsAreEvaluatedBeforeTheyAreRanked)
{
    run r, donor;
    bred(r, 33, 10);
    bred(donor, 34, 10);
    std::vector<chrome> arrivals(rankedrecords(donor), rankedrecords(donor) + 5);
    for (chrome& c : arrivals)
        c.fitness = 99.0;  // a stale value the receiver must not trust
    placerecords(r, 0, 5, arrivals.data());
    run full = evaluatedafresh(r);
    nextgeneration(r);
    nextgeneration(full);
    EXPECT_EQ(lastevaluated(r), hpopulation + 5);
    EXPECT_TRUE(samestate(r, full));
    for (int k = 0; k < population; ++k)
        ASSERT_NE(rankedrecord(r, k).fitness, 99.0) << k;
}

TEST(RunValue, RunsSteppedInTurnEqualRunsSteppedAlone)
{
    run a, b, alonea, aloneb;
    bred(a, 41, 0);
    bred(b, 42, 0);
    b.settings.mutants = false;
    alonea = a;
    aloneb = b;
    for (int g = 0; g < 50; ++g) {
        nextgeneration(a);
        nextgeneration(b);
    }
    for (int g = 0; g < 50; ++g)
        nextgeneration(alonea);
    for (int g = 0; g < 50; ++g)
        nextgeneration(aloneb);
    EXPECT_TRUE(samestate(a, alonea));
    EXPECT_TRUE(samestate(b, aloneb));
    EXPECT_FALSE(samerecords(a, b));
}

TEST(RunValue, ACopyGoesOnAsTheOriginal)
{
    run original;
    bred(original, 43, 30);
    run copy = original;
    for (int g = 0; g < 30; ++g) {
        nextgeneration(original);
        nextgeneration(copy);
    }
    EXPECT_TRUE(samestate(original, copy));
}

// Two runs on two threads at once, each on a team of its own, as two Python runs or two
// islands in one process would.
TEST(RunValue, RunsOnThreadsOfTheirOwnEqualOneRunAlone)
{
    run reference;
    bred(reference, 44, 0);
    run expected = reference;
    for (int g = 0; g < 80; ++g)
        nextgeneration(expected);

    team first, second;
    resizeteam(first, 2);
    resizeteam(second, 3);
    run a = reference, b = reference;
    a.crew = &first;
    b.crew = &second;
    std::thread other([&b] {
        for (int g = 0; g < 80; ++g)
            nextgeneration(b);
    });
    for (int g = 0; g < 80; ++g)
        nextgeneration(a);
    other.join();
    EXPECT_TRUE(samestate(a, expected));
    EXPECT_TRUE(samestate(b, expected));
}

}  // namespace
