/*
 * Runs the two crossovers and two mutations on records filled from fixed seeds and compares the
 * children with values worked out here. The tests share one random generator and the fixture's run
 * `r`. To predict a mutation, a test seeds the generator, runs the operator, seeds again with the
 * same number and repeats the draws in the operator's order. A change in the number or order of
 * draws therefore fails these tests even if the results stay equally random. Most comparisons are
 * exact, so the order of the floating-point steps counts too.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/operators.h"
#include "engine_state.h"

namespace {

using Operators = EngineTest;

chrome randomrecord(std::uint32_t seed)
{
    // Seeding here makes the record depend on the seed alone, but it also resets the shared
    // generator, so a test that needs a certain stream must seed after its last call.
    seedrandom(seed);
    chrome c;
    randchrome(c);
    return c;
}

bool samegenes(const chrome& a, const chrome& b)
{
    // Bytes are compared, so 0.0 and -0.0 count as different. Generation and fit values are left
    // out.
    return std::memcmp(a.genes, b.genes, sizeof a.genes) == 0;
}

TEST_F(Operators, SwapTakesEvenGenesFromFirstAndOddFromSecond)
{
    // The child starts with genes of its own, so a gene the crossover failed to write would match
    // neither parent.
    chrome first = randomrecord(1), second = randomrecord(2), child = randomrecord(3);
    child.generation = 4;
    crosschrome(first, second, child);
    // The count comes from the child's own 4, not from the parents.
    EXPECT_EQ(child.generation, 5);
    for (int k = 0; k < vertex_count; ++k)
        EXPECT_EQ(std::memcmp(&child.genes[k], k % 2 ? &second.genes[k] : &first.genes[k], sizeof(vertex)), 0) << k;
}

TEST_F(Operators, SwapIntoTheSecondParentKeepsItsOddGenes)
{
    chrome first = randomrecord(1), child = randomrecord(2);
    // The copy is needed because the call below overwrites the record that is also the second
    // parent.
    const chrome before = child;
    crosschrome(first, child, child);
    for (int k = 0; k < vertex_count; ++k)
        EXPECT_EQ(std::memcmp(&child.genes[k], k % 2 ? &before.genes[k] : &first.genes[k], sizeof(vertex)), 0) << k;
}

TEST_F(Operators, BlendAveragesEachCoordinateAlsoIntoTheSecondParent)
{
    chrome first = randomrecord(1), second = randomrecord(2), child{};
    // This has to run before the call that writes into `second`, as it gives the result with
    // separate records that the aliased call must match.
    blendchrome(first, second, child);
    const chrome before = second;
    blendchrome(first, second, second);
    for (int k = 0; k < vertex_count; ++k) {
        EXPECT_EQ(child.genes[k].x, (first.genes[k].x + before.genes[k].x) / 2.0);
        EXPECT_EQ(child.genes[k].z, (first.genes[k].z + before.genes[k].z) / 2.0);
        EXPECT_EQ(std::memcmp(&second.genes[k], &child.genes[k], sizeof(vertex)), 0);
    }
    EXPECT_EQ(child.generation, 1);
    EXPECT_EQ(second.generation, 1);
}

TEST_F(Operators, CrossoversOfEqualGenesReproduceThem)
{
    chrome a = randomrecord(8);
    // Both crossovers have the same signature, so the list holds plain function pointers. The
    // second call of each round also passes one object as both parents.
    for (auto op : {crosschrome, blendchrome}) {
        chrome b = a, child{};
        op(a, b, child);
        EXPECT_TRUE(samegenes(child, a));
        op(a, a, child);
        EXPECT_TRUE(samegenes(child, a));
    }
}

TEST_F(Operators, OperatorsNeverWriteFitValuesOrParents)
{
    chrome first = randomrecord(1), second = randomrecord(2);
    first.lengthfit = 0.5;
    const chrome firstbefore = first, secondbefore = second;
    chrome child = randomrecord(3);
    child.anglefit = 0.25;
    child.lengthfit = 0.125;
    child.fitness = 0.0625;
    r.settings.mutation = 50;
    crosschrome(first, second, child);
    blendchrome(first, second, child);
    mutatechrome(first, child, r.settings);
    mutatechrome2(first, child, r.settings);
    // The child starts at 0 and each of the four calls adds one, which also shows that all four
    // wrote to it.
    EXPECT_EQ(child.generation, 4);
    EXPECT_EQ(child.anglefit, 0.25);
    EXPECT_EQ(child.lengthfit, 0.125);
    EXPECT_EQ(child.fitness, 0.0625);
    EXPECT_EQ(std::memcmp(&first, &firstbefore, sizeof first), 0);
    EXPECT_EQ(std::memcmp(&second, &secondbefore, sizeof second), 0);
}

TEST_F(Operators, SimpleMutationOfAParentWithoutLengthFitCopiesIt)
{
    chrome parent = randomrecord(4), child{};
    // The random offset is multiplied by the parent's length fit, so 0 leaves nothing to add
    // whatever is drawn.
    parent.lengthfit = 0.0;
    mutatechrome(parent, child, r.settings);
    EXPECT_TRUE(samegenes(child, parent));
}

TEST_F(Operators, SimpleMutationAtTheEndsOfRnd)
{
    chrome parent = randomrecord(4);
    parent.lengthfit = 0.75;
    const double reach = r.settings.length * 0.75;
    for (int draw : {0, 32767}) {
        chrome child{};
        // The stored state and the generator get the same seed, one chosen so that the first draw
        // is `draw`.
        seedrandom(r.random = seedfordraw(draw));
        mutatechrome(parent, child, r.settings);
        // Only the first coordinate is steered to the end of the range.
        const double s = ((draw / 32767.0) - 0.5) * r.settings.length * 0.75;
        // Twice `s` spans the full reach. With a length of 0.1, draw 0 gives s = -0.5 * 0.1 * 0.75
        // = -0.0375 and an offset of -0.075, and draw 32767 gives +0.075.
        EXPECT_EQ(child.genes[0].x, (s + s) + parent.genes[0].x);
        EXPECT_NEAR(child.genes[0].x - parent.genes[0].x, draw ? reach : -reach, 1e-15);
    }
}

TEST_F(Operators, SimpleMutationDraws174TimesInGeneOrder)
{
    chrome parent = randomrecord(4), child{};
    parent.lengthfit = 1.0;
    seedrandom(r.random = 77);
    double expected[3 * vertex_count];
    // Inside this loop `r` is the array element and hides the fixture's run.
    for (double& r : expected)
        r = rnd();
    // The draw that follows the 174 expected ones. If the operator drew once more or once less,
    // the next number after it would differ.
    const int next = randint();
    seedrandom(r.random = 77);
    mutatechrome(parent, child, r.settings);
    EXPECT_EQ(randint(), next);
    for (int k = 0; k < vertex_count; ++k) {
        // Coordinates are drawn as x, y, z for each vertex, so y of vertex k is draw 3 * k + 1.
        const double s = (expected[3 * k + 1] - 0.5) * r.settings.length * 1.0;
        EXPECT_EQ(child.genes[k].y, (s + s) + parent.genes[k].y) << k;
    }
}

TEST_F(Operators, DepthMutationAtZeroAndHundredPercent)
{
    chrome parent = randomrecord(5);
    const chrome start = randomrecord(6);

    r.settings.mutation = 0;
    chrome child = start;
    seedrandom(r.random = 9);
    mutatechrome2(parent, child, r.settings);
    // With no gene chosen the child keeps its own genes rather than taking the parent's, yet its
    // generation still goes up.
    EXPECT_TRUE(samegenes(child, start));
    EXPECT_EQ(child.generation, start.generation + 1);

    r.settings.mutation = 100;
    child = start;
    seedrandom(r.random = 9);
    mutatechrome2(parent, child, r.settings);
    seedrandom(r.random = 9);
    for (int k = 0; k < vertex_count; ++k) {
        // One draw decides whether the vertex is chosen. At 100 percent it always is, but the draw
        // must still be used up to stay in step.
        randint();
        // The new coordinate is the offset itself, without the parent's value added, and lies
        // within 1.5 times the length either side of zero.
        const double x = (rnd() - 0.5) * r.settings.length * 3.0;
        const double y = (rnd() - 0.5) * r.settings.length * 3.0;
        const double z = (rnd() - 0.5) * r.settings.length * 3.0;
        EXPECT_EQ(child.genes[k].x, x);
        EXPECT_EQ(child.genes[k].y, y);
        EXPECT_EQ(child.genes[k].z, z);
        EXPECT_LE(std::abs(x), 1.5 * r.settings.length);
    }
}

TEST_F(Operators, DepthMutationKeepsUnchosenGenesOfTheChild)
{
    chrome parent = randomrecord(5);
    const chrome start = randomrecord(6);
    r.settings.mutation = 40;
    chrome child = start;
    seedrandom(r.random = 21);
    mutatechrome2(parent, child, r.settings);
    seedrandom(r.random = 21);
    int chosen = 0;
    for (int k = 0; k < vertex_count; ++k) {
        // The remainder is 0 to 99, so at 40 a draw ending in 39 is chosen and one ending in 40 is
        // not.
        if (randint() % 100 < r.settings.mutation) {
            ++chosen;
            // Only a chosen vertex uses three more draws. Skipping them would shift the choice for
            // all later vertices.
            rnd(), rnd(), rnd();
            EXPECT_NE(std::memcmp(&child.genes[k], &start.genes[k], sizeof(vertex)), 0) << k;
        } else {
            EXPECT_EQ(std::memcmp(&child.genes[k], &start.genes[k], sizeof(vertex)), 0) << k;
        }
    }
    // These two bounds make sure the seed exercised both branches.
    EXPECT_GT(chosen, 0);
    EXPECT_LT(chosen, vertex_count);
}

TEST_F(Operators, ZeroAndNegativeLength)
{
    chrome parent = randomrecord(5);
    parent.lengthfit = 1.0;
    r.settings.length = 0.0;
    chrome child{};
    mutatechrome(parent, child, r.settings);
    EXPECT_TRUE(samegenes(child, parent));
    r.settings.mutation = 100;
    child = randomrecord(6);
    mutatechrome2(parent, child, r.settings);
    // Compared with == because a negative factor times a zero length gives -0.0, which a byte
    // comparison would reject.
    for (const vertex& g : child.genes)
        EXPECT_TRUE(g.x == 0.0 && g.y == 0.0 && g.z == 0.0);

    // A negative offset draws from the same range, mirrored.
    chrome positive{}, negative{};
    r.settings.length = 0.1;
    seedrandom(r.random = 31);
    mutatechrome2(parent, positive, r.settings);
    r.settings.length = -0.1;
    seedrandom(r.random = 31);
    mutatechrome2(parent, negative, r.settings);
    for (int k = 0; k < vertex_count; ++k) {
        EXPECT_EQ(negative.genes[k].x, -positive.genes[k].x);
        EXPECT_EQ(negative.genes[k].z, -positive.genes[k].z);
    }
}

}  // namespace
