/*
 * Checks the vertex arithmetic on small inputs whose results can be worked out by hand. Results
 * come back through an output argument, so several tests reuse one variable, and expectvertex
 * compares it by component. The cases pin down argument order, sign and the handling of zero
 * vectors.
 */
#include <gtest/gtest.h>

#include "geometry/vertex.h"

namespace {

// EXPECT_DOUBLE_EQ allows 4 units in the last place, so rounding passes; the test of exact
// division uses EXPECT_EQ instead.
void expectvertex(const vertex& v, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(v.x, x);
    EXPECT_DOUBLE_EQ(v.y, y);
    EXPECT_DOUBLE_EQ(v.z, z);
}

TEST(Vectors, NormalPointsAgainstTheRightHandRule)
{
    vertex n;
    // The cross product of the edges x and y is +z, yet the expected normal is -z. Swapping two
    // corners flips it.
    vector_normal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, n);
    expectvertex(n, 0, 0, -1);
    vector_normal({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, n);
    expectvertex(n, 0, 0, 1);
}

TEST(Vectors, DegenerateTrianglesHaveZeroNormal)
{
    // The nines show that zero is really written and not just left over.
    vertex n{9, 9, 9};
    vector_normal({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, n);
    expectvertex(n, 0, 0, 0);
    n = {9, 9, 9};
    vector_normal({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, n);
    expectvertex(n, 0, 0, 0);
}

TEST(Vectors, MakeCrossAndLengthKeepArgumentOrder)
{
    vertex v;
    // The result is second minus first: (4 - 1, 6 - 2, 8 - 3) = (3, 4, 5), whose length is the
    // square root of 50.
    vector_make({1, 2, 3}, {4, 6, 8}, v);
    expectvertex(v, 3, 4, 5);
    EXPECT_DOUBLE_EQ(vertex_length({1, 2, 3}, {4, 6, 8}), std::sqrt(50.0));
    vector_cross({1, 0, 0}, {0, 1, 0}, v);
    expectvertex(v, 0, 0, 1);
    vector_cross({0, 1, 0}, {1, 0, 0}, v);
    expectvertex(v, 0, 0, -1);
    vertex_scale({1, -2, 3}, 2, v);
    expectvertex(v, 2, -4, 6);
    vertex_translate({1, 2, 3}, {4, 6, 8}, v);
    expectvertex(v, 5, 8, 11);
    EXPECT_DOUBLE_EQ(vector_dot({1, 2, 3}, {4, 6, 8}), 40.0);
}

TEST(Vectors, NormalizeAndRescaleKeepZeroAtZero)
{
    vertex v{3, 0, 4};
    vector_normalize(v);
    expectvertex(v, 0.6, 0, 0.8);
    v = {0, 0, 0};
    vector_normalize(v);
    expectvertex(v, 0, 0, 0);

    struct {
        vertex in;
        double length;
        vertex out;
    } cases[] = {
        {{3, 0, 4}, 10, {6, 0, 8}},
        {{3, 0, 4}, -5, {-3, 0, -4}},
        {{0, 0, 0}, 10, {0, 0, 0}},
        {{3, 0, 4}, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // (3, 0, 4) has length 5, so length 10 doubles it and -5 reverses it.
        vector_rescale(c.in, c.length, v);
        expectvertex(v, c.out.x, c.out.y, c.out.z);
    }
}

TEST(Vectors, NormalizeDividesRatherThanMultiplies)
{
    // For (3, 7, 1) a multiplication by the reciprocal is one bit off in x.
    vertex v{3, 7, 1};
    vector_normalize(v);
    const double len = std::sqrt(59.0);
    // Guards the example itself: if both ways rounded alike, the exact checks below would prove
    // nothing.
    ASSERT_NE(3.0 / len, 3.0 * (1.0 / len));
    EXPECT_EQ(v.x, 3.0 / len);
    EXPECT_EQ(v.y, 7.0 / len);
    EXPECT_EQ(v.z, 1.0 / len);
}

TEST(Vectors, ProjectOntoPlane)
{
    vertex out;
    // The plane passes through z = 1 with a normal of length 2. The distance is 7 - 1 = 6, not 12,
    // so the normal's length does not scale it.
    EXPECT_DOUBLE_EQ(vertex_project({0, 0, 2}, {0, 0, 1}, {5, 6, 7}, out), 6.0);
    expectvertex(out, 5, 6, 1);
    EXPECT_DOUBLE_EQ(vertex_project({0, 0, 2}, {0, 0, 1}, {5, 6, 1}, out), 0.0);
    expectvertex(out, 5, 6, 1);
}

}  // namespace
