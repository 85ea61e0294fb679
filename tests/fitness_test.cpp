/*
 * Scores single records with evalchrome, and single faces with angleterm and lengthterm, against
 * values worked out by hand or by a small separate formula. The records are built so that the
 * answer is known beforehand: no movement, one common shift, or total collapse. Settings come from
 * the fixture's run, and tests that change them do so before evaluating.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine_state.h"

namespace {

using Fitness = EngineTest;

// The half ellipse the length fit follows, written out independently of the engine.
double ellipse(double d, double len)
{
    if (d <= 0 || d >= 0.2)
        return 0;
    // Peaks at 1 where d equals len and falls to 0 at d = 0 and d = 2 * len. For len 0.1 and d
    // 0.05, e is -0.5 and the result is sqrt(0.75), about 0.866.
    const double e = (d - len) / len;
    return e * e <= 1 ? std::sqrt(1 - e * e) : 0;
}

TEST_F(Fitness, ZeroRecordKeepsOrientationAndScoresNoLength)
{
    chrome c{};
    evalchrome(c, r.settings);
    EXPECT_NEAR(c.anglefit, 1.0, 1e-12);
    EXPECT_EQ(c.lengthfit, 0.0);
    EXPECT_EQ(c.fitness, r.settings.factor_angle * c.anglefit);
}

TEST_F(Fitness, PureShiftScoresEachFaceByItsNormalComponent)
{
    const vertex shifts[] = {{0.03, -0.05, 0.08}, {0.1, 0.1, 0.0}, {-0.02, 0.0, -0.11}};
    // Equal genes move the whole body without turning a face, so the angle fit stays 1 and each
    // face travels the dot product of its normal and the shift. Faces looking against the shift
    // get a negative distance and score nothing.
    for (const vertex& g : shifts) {
        chrome c{};
        for (vertex& gene : c.genes)
            gene = g;
        evalchrome(c, r.settings);
        double expected = 0;
        for (const vertex& n : normals)
            expected += ellipse(vector_dot(n, g), r.settings.length);
        EXPECT_NEAR(c.anglefit, 1.0, 1e-12);
        EXPECT_NEAR(c.lengthfit, expected / 84.0, 1e-9);
        EXPECT_GT(c.lengthfit, 0.0);
    }
}

TEST_F(Fitness, CollapsedRecordScoresHalfAngleAndNoLength)
{
    chrome c{};
    for (int k = 0; k < vertex_count; ++k)
        vertex_scale(vertices[k], -1.0, c.genes[k]);
    // Every corner is now at the origin, so each normal is zero and each angle term is (0 + 1) /
    // 2. The length difference is 0, which is not below 0, so no face scores there.
    evalchrome(c, r.settings);
    EXPECT_NEAR(c.anglefit, 0.5, 1e-12);
    EXPECT_EQ(c.lengthfit, 0.0);
}

TEST_F(Fitness, AngleTermOfOneFace)
{
    EXPECT_EQ(angleterm(1.0), 1.0 / 84.0);  // unchanged
    EXPECT_EQ(angleterm(0.0), 0.5 / 84.0);  // right angle, or collapsed to a zero normal
    EXPECT_EQ(angleterm(-1.0), 0.0);        // turned over
}

TEST_F(Fitness, LengthTermOfOneFace)
{
    // diff is source minus moved position along the normal, so outward movement is negative. For
    // length 0.15 and diff -0.2 the ellipse alone would still give about 0.94; the cut at dlength
    // makes it 0.
    struct {
        double len, diff, expected;
    } cases[] = {
        {0.1, 0.0, 0.0},                       // not moved: fails the strict test
        {0.1, 0.05, 0.0},                      // moved inward
        {0.1, -0.1, 1.0 / 84.0},               // exactly at the offset
        {0.1, -0.05, std::sqrt(0.75) / 84.0},  // half way
        {0.1, -0.2, 0.0},                      // exactly dlength
        {0.15, -0.199, std::sqrt(1.0 - std::pow((0.199 - 0.15) / 0.15, 2)) / 84.0},
        {0.15, -0.2, 0.0},   // inside the ellipse, but cut at dlength
        {0.05, -0.1, 0.0},   // at 2 * r.settings.length the ellipse ends
        {0.0, -0.05, 0.0},   // zero offset
        {-0.1, -0.05, 0.0},  // negative offset
    };
    for (const auto& c : cases)
        EXPECT_NEAR(lengthterm(c.diff, c.len), c.expected, 1e-15) << c.len << " " << c.diff;
}

TEST_F(Fitness, ZeroOrNegativeLengthLeavesOnlyTheAngleFit)
{
    seedrandom(r.random = 5);
    chrome c;
    randchrome(c);
    for (vertex& g : c.genes)
        vertex_scale(g, 0.02, g);
    for (double len : {0.0, -0.1}) {
        r.settings.length = len;
        evalchrome(c, r.settings);
        // Exact comparison also catches a NaN from dividing by a zero length, since NaN equals
        // nothing.
        EXPECT_EQ(c.lengthfit, 0.0);
        EXPECT_EQ(c.fitness, r.settings.factor_angle * c.anglefit);
    }
}

TEST_F(Fitness, WeightsMixTheTwoFits)
{
    chrome c{};
    for (vertex& g : c.genes)
        g = {0.03, 0.05, 0.07};
    // At weight 0 the fitness is the length fit alone, at 1 the angle fit alone.
    for (double angle : {0.0, 0.3, 1.0}) {
        r.settings.factor_angle = angle;
        r.settings.factor_length = 1.0 - angle;
        evalchrome(c, r.settings);
        EXPECT_EQ(c.fitness, angle * c.anglefit + (1.0 - angle) * c.lengthfit);
    }
}

TEST_F(Fitness, EvaluationWritesOnlyTheFitValues)
{
    seedrandom(r.random = 3);
    chrome c;
    randchrome(c);
    // Set before the copy is taken, to a recognisable value, so that an evaluation touching the
    // counter would show.
    c.generation = 17;
    chrome before = c;
    evalchrome(c, r.settings);
    EXPECT_EQ(c.generation, 17);
    EXPECT_EQ(0, std::memcmp(c.genes, before.genes, sizeof c.genes));
}

}  // namespace
