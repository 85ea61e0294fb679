// The islands' work on one population, without MPI: the records that arrive replace the
// worst and are ranked among the rest; which records leave; where the topology sends
// them; each island's seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/population.h"
#include "engine/random.h"
#include "tests/engine_state.h"
#include "tools/islands/migration.h"
#include "tools/islands/seed.h"
#include "tools/islands/topology.h"

namespace {

class MigrationTest : public EngineTest {};

// Returns copies in rank order, best first. The next call rebuilds the same run, so pointers into
// it would then show the new population. Ranking has to come before rankedrecords is read.
std::vector<chrome> rankedpopulation(std::uint32_t seed, run& r)
{
    resetengine(r);
    seedrandom(r.random = seed);
    randgeneration(r);
    rankpopulation(r);
    return std::vector<chrome>(rankedrecords(r), rankedrecords(r) + population);
}

// Compares the genes alone, because an arrival's fitness is overwritten in these tests and cannot
// identify it.
bool samegenes(const chrome& a, const chrome& b)
{
    return std::memcmp(a.genes, b.genes, sizeof a.genes) == 0;
}

TEST_F(MigrationTest, ArrivalsReplaceTheWorstAndAreRankedAmongTheRest)
{
    constexpr int count = 5;
    const std::vector<chrome> sender = rankedpopulation(1, r);
    // The receiver must be made last: takemigrants works on what r holds, and that is the
    // population of the latest call.
    const std::vector<chrome> receiver = rankedpopulation(2, r);
    // The sender's best would rank low on the receiver: they must still displace its worst.
    std::vector<chrome> arrivals(sender.begin(), sender.begin() + count);
    for (chrome& c : arrivals)
        c.fitness = -1.0;  // a stale value the receiver must not trust
    takemigrants(r, arrivals.data(), count);

    std::vector<double> expected;
    // The receiver loses exactly its count lowest records, even where an arrival is worse than the
    // record it replaces.
    for (int k = 0; k < population - count; ++k)
        expected.push_back(receiver[k].fitness);
    // The fitness the sender computed, not the -1.0 sent along. It is compared exactly, so
    // takemigrants has to work it out again from the genes and reach the same double.
    for (int k = 0; k < count; ++k)
        expected.push_back(sender[k].fitness);
    // Sorting through reverse iterators puts the largest fitness first, which is the order of the
    // ranks.
    std::sort(expected.rbegin(), expected.rend());
    for (int k = 0; k < population; ++k)
        ASSERT_EQ(rankedrecord(r, k).fitness, expected[k]) << "slot " << k;
    // Fitness values alone could match by chance, so the genes are checked too: each arrival is
    // present, and each of the five last-ranked records is gone.
    for (int k = 0; k < count; ++k) {
        EXPECT_TRUE(std::any_of(rankedrecords(r), rankedrecords(r) + population,
                                [&](const chrome& c) { return samegenes(c, sender[k]); }))
            << "arrival " << k;
        EXPECT_FALSE(std::any_of(rankedrecords(r), rankedrecords(r) + population,
                                 [&](const chrome& c) { return samegenes(c, receiver[population - 1 - k]); }))
            << "worst record " << k << " kept";
    }
}

TEST(IslandSeed, IslandZeroKeepsTheSeedAndNoTwoIslandsShareOne)
{
    // The seeds include both ends of the 32-bit range, where a derived seed could wrap around and
    // meet another one.
    for (const std::uint32_t seed : {0u, 1u, 42u, 4294967295u}) {
        EXPECT_EQ(islandseed(seed, 0), seed);
        std::set<std::uint32_t> seeds;
        for (int island = 0; island < 1000; ++island)
            seeds.insert(islandseed(seed, island));
        EXPECT_EQ(seeds.size(), 1000u) << "seed " << seed;
    }
}

TEST_F(MigrationTest, EmigrantsAreTheBestOrDrawnRepeatably)
{
    constexpr int count = 50;
    const std::vector<chrome> ranked = rankedpopulation(3, r);
    chrome leaving[count];
    chooseemigrants(r, migratepolicy::best, count, 7, 1, 4, leaving);
    for (int k = 0; k < count; ++k)
        EXPECT_TRUE(samegenes(leaving[k], ranked[k])) << k;

    // The drawn records: different ones, from the whole population, the same again for the
    // same seed, island and migration and others when any of them changes.
    const auto drawn = [&](std::uint32_t seed, int island, long long round) {
        chrome out[count];
        chooseemigrants(r, migratepolicy::random, count, seed, island, round, out);
        // Turns each drawn record back into its rank. One that is not found yields population,
        // which the upper bound below rejects, and one drawn twice shrinks the set of ranks.
        std::vector<int> ranks;
        for (const chrome& c : out)
            ranks.push_back(static_cast<int>(
                std::find_if(ranked.begin(), ranked.end(), [&](const chrome& e) { return samegenes(e, c); }) -
                ranked.begin()));
        return ranks;
    };
    // Read before the first draw. Migration has to leave the engine's sequence alone, or taking
    // part in it would change how the island evolves.
    const std::uint32_t state = randomstate();
    const std::vector<int> first = drawn(7, 1, 4);
    EXPECT_EQ(randomstate(), state) << "drawing took from the engine's random state";
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), static_cast<std::size_t>(count));
    EXPECT_LT(*std::max_element(first.begin(), first.end()), population);
    // With 50 different ranks drawn from the whole population, at least one should fall in the
    // lower half.
    EXPECT_GE(*std::max_element(first.begin(), first.end()), population / 2) << "only the better half drawn";
    EXPECT_EQ(drawn(7, 1, 4), first);
    EXPECT_NE(drawn(8, 1, 4), first);
    EXPECT_NE(drawn(7, 2, 4), first);
    EXPECT_NE(drawn(7, 1, 5), first);
}

TEST(Topology, EachShapeSendsWhereItSaysAndSourcesAreItsInverse)
{
    for (const topology shape : {topology::ring, topology::full, topology::random})
        for (const int islands : {1, 2, 3, 5, 8})
            for (const long long round : {1LL, 2LL, 1000LL}) {
                // Built up from every island's destinations, this is the inverse map that sources
                // must reproduce: received[d] holds the islands that send to d.
                std::vector<std::set<int>> received(islands);
                for (int island = 0; island < islands; ++island) {
                    const std::vector<int> to = destinations(shape, island, islands, 42, round);
                    EXPECT_EQ(to, destinations(shape, island, islands, 42, round)) << "not repeatable";
                    // A lone island sends nowhere. Otherwise full sends to all the others, for
                    // example 4 of 5 islands, while ring and random send to one.
                    const std::size_t expected = islands < 2 ? 0 : shape == topology::full ? islands - 1 : 1;
                    ASSERT_EQ(to.size(), expected);
                    for (int d : to) {
                        EXPECT_NE(d, island);
                        EXPECT_TRUE(d >= 0 && d < islands);
                        received[d].insert(island);
                    }
                    if (shape == topology::ring && islands > 1) {
                        // The remainder closes the ring: of 5 islands, island 4 sends to island 0.
                        EXPECT_EQ(to.front(), (island + 1) % islands);
                    }
                }
                for (int island = 0; island < islands; ++island) {
                    const std::vector<int> from = sources(shape, island, islands, 42, round);
                    EXPECT_EQ(std::set<int>(from.begin(), from.end()), received[island]);
                    EXPECT_TRUE(std::is_sorted(from.begin(), from.end()));
                    // Only an upper bound, since under the random shape an island may be drawn by
                    // several others or by none.
                    EXPECT_LE(static_cast<int>(from.size()), mostsources(shape, islands));
                }
            }
}

TEST(Topology, RandomDrawsAnewAtEachMigrationFromTheSeed)
{
    // The whole pattern of one migration, as the target of each of 8 islands. Taking front is
    // valid because more than one island always gives a destination.
    const auto shape = [](std::uint32_t seed, long long round) {
        std::vector<int> to;
        for (int island = 0; island < 8; ++island)
            to.push_back(destinations(topology::random, island, 8, seed, round).front());
        return to;
    };
    std::set<std::vector<int>> shapes;
    for (long long round = 1; round <= 20; ++round)
        shapes.insert(shape(42, round));
    // A few of the 20 patterns may coincide by chance, so not all are required to differ.
    EXPECT_GT(shapes.size(), 15u);
    EXPECT_NE(shape(42, 1), shape(43, 1));
    // Every other island is drawn, in about equal shares.
    std::vector<int> counts(8);
    // Island 0 has 7 possible targets, so 7000 migrations give about 1000 each. The standard
    // deviation is near 29, which makes the margin of 150 about five of them.
    for (long long round = 1; round <= 7000; ++round)
        counts[destinations(topology::random, 0, 8, 42, round).front()] += 1;
    EXPECT_EQ(counts[0], 0);
    for (int island = 1; island < 8; ++island)
        EXPECT_NEAR(counts[island], 1000, 150) << island;
}

}  // namespace
