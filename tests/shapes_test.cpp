/*
 * Checks the base shape's tables and the normals derived from them. initnormals fills the shared
 * normals, so the tests that read them call it first.
 */
#include <gtest/gtest.h>

#include "geometry/shapes.h"

namespace {

TEST(Shapes, ReferenceNormalsOfTellingFaces)
{
    initnormals();
    struct {
        int face;
        double x, y, z;
    } cases[] = {
        {0, -0.118278, 0.792747, 0.597965},
        {52, -0.860732, -0.480138, -0.169138},
        {62, -0.345559, 0.716895, 0.605516},
        {83, 0.935387, 0.153619, -0.318516},
    };
    // The references carry six decimals, hence the 1e-6 tolerance.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_NEAR(normals[c.face].x, c.x, 1e-6);
        EXPECT_NEAR(normals[c.face].y, c.y, 1e-6);
        EXPECT_NEAR(normals[c.face].z, c.z, 1e-6);
    }
}

TEST(Shapes, EveryNormalIsUnitAndCentroidIsOrigin)
{
    initnormals();
    // 1e-15 allows only a few rounding steps of a double near 1.
    for (const vertex& n : normals)
        EXPECT_NEAR(std::sqrt(vector_dot(n, n)), 1.0, 1e-15);
    EXPECT_EQ(centroid.x, 0.0);
    EXPECT_EQ(centroid.y, 0.0);
    EXPECT_EQ(centroid.z, 0.0);
}

TEST(Shapes, BaseShapeIndicesAndBounds)
{
    bool used[vertex_count] = {};
    for (const indexface& f : indices) {
        for (int corner : {f.a, f.b, f.c}) {
            ASSERT_GE(corner, 0);
            ASSERT_LT(corner, vertex_count);
            used[corner] = true;
        }
        // A repeated corner would collapse the face to a line, leaving its normal without a
        // direction.
        EXPECT_TRUE(f.a != f.b && f.b != f.c && f.a != f.c);
    }
    for (bool u : used)
        EXPECT_TRUE(u);
    double lo = 1, hi = -1;
    for (const vertex& v : vertices) {
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
    }
    // Exact equality holds because min and max return a stored coordinate unchanged, with no
    // arithmetic to round it.
    EXPECT_EQ(lo, 0.0463778972625732);
    EXPECT_EQ(hi, 0.5192509889602661);
}

}  // namespace
