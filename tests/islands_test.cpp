// The islands' work on one population, without MPI: the records that arrive replace the
// worst and are ranked among the rest; each island's seed.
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

namespace {

class MigrationTest : public EngineTest {};

std::vector<chrome> rankedpopulation(std::uint32_t seed)
{
    resetengine();
    seedrandom(seed);
    randgeneration();
    rankpopulation();
    return std::vector<chrome>(chromes, chromes + population);
}

bool samegenes(const chrome& a, const chrome& b)
{
    return std::memcmp(a.genes, b.genes, sizeof a.genes) == 0;
}

TEST_F(MigrationTest, ArrivalsReplaceTheWorstAndAreRankedAmongTheRest)
{
    constexpr int count = 5;
    const std::vector<chrome> sender = rankedpopulation(1);
    const std::vector<chrome> receiver = rankedpopulation(2);
    // The sender's best would rank low on the receiver: they must still displace its worst.
    std::vector<chrome> arrivals(sender.begin(), sender.begin() + count);
    for (chrome& c : arrivals)
        c.fitness = -1.0;  // a stale value the receiver must not trust
    takemigrants(arrivals.data(), count);

    std::vector<double> expected;
    for (int k = 0; k < population - count; ++k)
        expected.push_back(receiver[k].fitness);
    for (int k = 0; k < count; ++k)
        expected.push_back(sender[k].fitness);
    std::sort(expected.rbegin(), expected.rend());
    for (int k = 0; k < population; ++k)
        ASSERT_EQ(chromes[k].fitness, expected[k]) << "slot " << k;
    for (int k = 0; k < count; ++k) {
        EXPECT_TRUE(
            std::any_of(chromes, chromes + population, [&](const chrome& c) { return samegenes(c, sender[k]); }))
            << "arrival " << k;
        EXPECT_FALSE(std::any_of(chromes, chromes + population,
                                 [&](const chrome& c) { return samegenes(c, receiver[population - 1 - k]); }))
            << "worst record " << k << " kept";
    }
}

TEST(IslandSeed, IslandZeroKeepsTheSeedAndNoTwoIslandsShareOne)
{
    for (const std::uint32_t seed : {0u, 1u, 42u, 4294967295u}) {
        EXPECT_EQ(islandseed(seed, 0), seed);
        std::set<std::uint32_t> seeds;
        for (int island = 0; island < 1000; ++island)
            seeds.insert(islandseed(seed, island));
        EXPECT_EQ(seeds.size(), 1000u) << "seed " << seed;
    }
}

}  // namespace
