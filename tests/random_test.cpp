/*
 * Pins the random generator's exact sequence, range and scaling, and checks that drawing in
 * batches changes nothing. The draws come from one shared state that seedrandom sets, so each test
 * seeds before it draws and passes in any order.
 */
#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine_state.h"

namespace {

TEST(Random, SeedOneGivesTheClassicSequence)
{
    seedrandom(1);
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358})
        EXPECT_EQ(randint(), expected);
}

TEST(Random, CoversExactlyZeroTo32767)
{
    seedrandom(7);
    std::vector<bool> seen(rand_max + 1);
    int lowest = rand_max, highest = 0;
    // 2^21 draws over 32768 possible values average 64 per value, enough for the exact count below
    // to expect no gaps.
    for (int i = 0; i < (1 << 21); ++i) {
        const int v = randint();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, rand_max);
        seen[v] = true;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, rand_max);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), rand_max + 1);
}

TEST(Random, RndDividesOneDrawBy32767)
{
    for (int value : {0, 1, 3, 16383, 32766, 32767}) {
        // seedfordraw yields a seed whose first draw is the given value, so both ends of the range
        // can be tested directly.
        seedrandom(seedfordraw(value));
        EXPECT_EQ(rnd(), value / 32767.0) << value;
    }
    seedrandom(seedfordraw(32767));
    EXPECT_EQ(rnd(), 1.0);
    // Division and multiplication by the reciprocal part ways for some draws; rnd divides.
    int differing = 0;
    for (int value = 0; value <= rand_max; ++value)
        differing += value / 32767.0 != value * (1.0 / 32767.0);
    // Were this zero, the exact comparisons above could not tell division from multiplication.
    EXPECT_GT(differing, 0);
}

TEST(Random, SameSeedSameSequence)
{
    seedrandom(99);
    std::vector<int> first(1000);
    for (int& v : first)
        v = randint();
    seedrandom(99);
    for (int v : first)
        ASSERT_EQ(randint(), v);
}

}  // namespace

namespace {

TEST(Random, BatchOfDrawsEqualsDrawsOneByOne)
{
    for (int count : {0, 1, 2, 57, randbatch_max}) {
        seedrandom(31337 + count);
        // The one draw beyond the batch shows where the state must stand afterwards; for count 0,
        // the batch must consume nothing.
        std::vector<int> expected(count + 1);
        for (int& v : expected)
            v = randint();
        seedrandom(31337 + count);
        std::vector<int> batch(count);
        randints(batch.data(), count);
        for (int k = 0; k < count; ++k)
            ASSERT_EQ(batch[k], expected[k]) << count << " " << k;
        EXPECT_EQ(randint(), expected[count]) << "state after a batch of " << count;
    }
}

}  // namespace
