/*
 * Runs whole generations and checks what they leave behind: the order of the records, the
 * children, the history ring and the reuse of earlier fits. The usual path is to seed, fill the
 * run with random records, work out the expected ranking on a copy, then call nextgeneration and
 * compare by rank. The copy must be taken first, because a generation overwrites the lower half.
 * Sorting is also tested alone, with fitness values set by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine_state.h"

namespace {

using Generation = EngineTest;

// Copies the records, so later generations cannot change them. Callers compare position k with
// rankedrecord k, so allchromes must walk in rank order.
std::vector<chrome> snapshot(const run& r)
{
    std::vector<chrome> records;
    for (const chrome& c : allchromes(r))
        records.push_back(c);
    return records;
}

// What the cycle's first two steps must leave: every record evaluated, then ordered by
// fitness, highest first, ties in their previous order.
std::vector<chrome> evaluatedandsorted(const run& r)
{
    std::vector<chrome> expected = snapshot(r);
    for (chrome& c : expected)
        evalchrome(c, r.settings);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const chrome& a, const chrome& b) { return a.fitness > b.fitness; });
    return expected;
}

bool samerecord(const chrome& a, const chrome& b)
{
    // Compares raw bytes, so it is stricter than comparing values: 0.0 and -0.0 count as
    // different.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(Generation, ParentsSurviveSortedAndChildrenFillTheLowerHalf)
{
    seedrandom(r.random = 2024);
    randgeneration(r);
    r.settings.cross = true;
    r.settings.mutation = 0;  // every child is a swap of parent i with a partner
    const std::vector<chrome> expected = evaluatedandsorted(r);
    nextgeneration(r);
    for (int i = 0; i < hpopulation; ++i)
        ASSERT_TRUE(samerecord(rankedrecord(r, i), expected[i])) << i;
    for (int i = 0; i < hpopulation; ++i) {
        const chrome& child = rankedrecord(r, hpopulation + i);
        const chrome& replaced = expected[hpopulation + i];
        // A child is bred in the place of the record it replaces. It counts one generation more
        // but still carries that record's old fits, because children are not evaluated until the
        // next cycle.
        EXPECT_EQ(child.generation, replaced.generation + 1);
        EXPECT_EQ(child.fitness, replaced.fitness);
        EXPECT_EQ(child.anglefit, replaced.anglefit);
        // A swap keeps the even genes of parent i. The odd ones come from a partner this test does
        // not know, so they are skipped.
        for (int k = 0; k < vertex_count; k += 2)
            ASSERT_EQ(std::memcmp(&child.genes[k], &rankedrecord(r, i).genes[k], sizeof(vertex)), 0) << i << " " << k;
    }
}

TEST_F(Generation, HistoryRecordsRank251)
{
    seedrandom(r.random = 7);
    randgeneration(r);
    const std::vector<chrome> expected = evaluatedandsorted(r);
    nextgeneration(r);
    EXPECT_EQ(r.iterations, 1);
    EXPECT_EQ(r.gindex, 1);
    // Rank 251 is index 250, counting from 0. The check below that it differs from the best record
    // keeps a wrongly recorded rank 0 from passing.
    EXPECT_EQ(r.graph[0][0], expected[250].fitness);
    EXPECT_EQ(r.graph[0][1], expected[250].anglefit);
    EXPECT_EQ(r.graph[0][2], expected[250].lengthfit);
    EXPECT_NE(expected[250].fitness, expected[0].fitness);
}

TEST_F(Generation, RingWrapsAfter256Generations)
{
    for (int g = 0; g < glength; ++g)
        nextgeneration(r);
    EXPECT_EQ(r.gindex, 0);
    EXPECT_EQ(r.iterations, 256);
    for (int k = 0; k < glength; ++k) {
        EXPECT_NEAR(r.graph[k][1], 1.0, 1e-12);  // the zero start: angle fit 1, fitness half of it
        EXPECT_EQ(r.graph[k][0], 0.5 * r.graph[k][1]);
    }
    // A mark no generation would record here, so its disappearance proves that the oldest slot was
    // overwritten after the wrap.
    r.graph[0][0] = -1;
    nextgeneration(r);
    EXPECT_EQ(r.gindex, 1);
    EXPECT_NE(r.graph[0][0], -1);
}

TEST_F(Generation, ZeroStartWithBlendOrSwapAndSimpleMutationMovesNothing)
{
    // Blending or swapping zero genes yields zero, and the mutation in use here leaves zero at
    // zero. Both rounds continue the same run, so it is still all zero when mutants is switched
    // off below.
    for (bool swap : {false, true}) {
        r.settings.cross = swap;
        for (int g = 0; g < 5; ++g)
            nextgeneration(r);
        for (const chrome& c : allchromes(r))
            for (const vertex& gene : c.genes)
                ASSERT_TRUE(gene.x == 0 && gene.y == 0 && gene.z == 0);
    }
    r.settings.mutants = false;
    nextgeneration(r);
    bool moved = false;
    for (const chrome& c : allchromes(r))
        for (const vertex& gene : c.genes)
            moved = moved || gene.x != 0;
    EXPECT_TRUE(moved);
}

TEST_F(Generation, SortIsStableAndDescending)
{
    for (int k = 0; k < population; ++k) {
        // generation serves as a tag for the starting place, which makes the order among ties
        // visible. The fitness repeats every 13 records: k = 1 and k = 14 both get 2.
        r.chromes[k].generation = k;
        r.chromes[k].fitness = static_cast<double>((k * 7919) % 13);  // many ties
    }
    std::vector<chrome> expected = snapshot(r);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const chrome& a, const chrome& b) { return a.fitness > b.fitness; });
    sortpopulation(r);
    for (int k = 0; k < population; ++k)
        ASSERT_EQ(rankedrecord(r, k).generation, expected[k].generation) << k;
}

// A NaN fitness goes after every number, NaNs in their present order, as do ties.
TEST_F(Generation, SortPutsNaNFitnessLast)
{
    const double nan = std::nan("");
    for (int k = 0; k < population; ++k) {
        r.chromes[k].generation = k;
        r.chromes[k].fitness = k % 3 == 0 ? nan : static_cast<double>((k * 7919) % 13);
    }
    // Even a hugely negative number must rank ahead of every NaN.
    r.chromes[1].fitness = -1e300;
    r.chromes[population - 1].fitness = 20;  // the best record starts last, behind many NaNs
    std::vector<chrome> expected = snapshot(r);
    // A plain greater-than would make NaN tie with both 5 and 7 although those two differ. That is
    // no valid ordering for stable_sort, so NaN needs its own clause.
    std::stable_sort(expected.begin(), expected.end(), [](const chrome& a, const chrome& b) {
        return a.fitness > b.fitness || (!std::isnan(a.fitness) && std::isnan(b.fitness));
    });
    sortpopulation(r);
    EXPECT_EQ(rankedrecord(r, 0).fitness, 20);
    for (int k = 0; k < population; ++k)
        ASSERT_EQ(rankedrecord(r, k).generation, expected[k].generation) << k;
}

// A negative result puts the first argument ahead. Two NaNs must compare equal, or the order would
// depend on which one was passed first.
TEST_F(Generation, CompareOrdersFittestFirst)
{
    chrome a{}, b{};
    a.fitness = 0.25;
    b.fitness = 0.5;
    EXPECT_GT(compare(&a, &b), 0);
    EXPECT_LT(compare(&b, &a), 0);
    EXPECT_EQ(compare(&a, &a), 0);
    chrome n{};
    n.fitness = std::nan("");
    EXPECT_GT(compare(&n, &a), 0);
    EXPECT_LT(compare(&a, &n), 0);
    EXPECT_EQ(compare(&n, &n), 0);
}

// Runs generations with settings changed on the way, as keys would change them.
std::vector<chrome> evolve(int threads, bool fullevaluation)
{
    // Each call builds its own run from the same seed, so only the thread count and the evaluation
    // mode can make results differ.
    run r;
    restart(r, 4242);
    resizeteam(*r.crew, threads);
    randgeneration(r);
    for (int g = 0; g < 60; ++g) {
        // The changes fall between generations. A new length or new weights make stored fits out
        // of date, so a run that reuses fits must notice them to match the full evaluation.
        if (g == 20)
            r.settings.length += lengthstep;
        if (g == 30)
            r.settings.mutants = false;
        if (g == 40) {
            r.settings.factor_angle -= factorstep;
            r.settings.factor_length += factorstep;
        }
        if (g == 50)
            r.settings.cross = true;
        // Forces every record to be scored again in this generation, survivors included.
        if (fullevaluation)
            invalidatefits(r);
        nextgeneration(r);
    }
    std::vector<chrome> result = snapshot(r);
    resizeteam(*r.crew, 1);
    return result;
}

TEST_F(Generation, SameSeedSameResultAtAnyThreadCountWithOrWithoutReuse)
{
    // The reference uses one thread and no reuse. A mismatch at 1 thread therefore points to
    // reuse, while one seen only at 3 or 8 points to how the work is divided.
    const std::vector<chrome> reference = evolve(1, true);
    for (int threads : {1, 3, 8}) {
        const std::vector<chrome> run = evolve(threads, false);
        ASSERT_EQ(std::memcmp(run.data(), reference.data(), sizeof(chrome) * population), 0) << threads;
    }
}

TEST_F(Generation, SurvivorsCarryExactlyTheValuesOfAFullEvaluation)
{
    seedrandom(r.random = 11);
    randgeneration(r);
    for (int g = 0; g < 30; ++g)
        nextgeneration(r);
    const std::vector<chrome> kept = snapshot(r);
    evalgeneration(r);
    // Only the upper half is compared, since the children below still hold the fits of the records
    // they replaced. evalgeneration must not reorder, or the ranks would no longer line up.
    for (int i = 0; i < hpopulation; ++i)
        ASSERT_TRUE(samerecord(rankedrecord(r, i), kept[i])) << i;
}

}  // namespace
