// The five context meshes keep the rules of their tables: indices, bounds, whole triangles,
// one winding per surface, the telling rows and the shared base vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "geometry/shapes.h"

namespace {

// A mesh as the tables give it, with the facts expected of it. The pointers refer to the
// geometry's own arrays, so nothing is copied.
struct MeshCase {
    const char* name;
    const vertex* verts;
    int vertex_count;
    const indexface* faces;
    int face_count;
    double bounds[3][2];  // x, y, z: low and high, rounded outward to four decimals
    int shared_base_vertices;
};

const MeshCase meshes[] = {
    {"glass",
     glass_vertices,
     glass_vertex_count,
     glass_indices,
     glass_index_count,
     {{-0.5193, 0.5193}, {-0.4463, 0.4463}, {-0.3124, 0.3124}},
     18},
    {"face front",
     face_front_vertices,
     face_front_vertex_count,
     face_front_indices,
     face_front_index_count,
     {{-0.5193, 0.0688}, {-0.1167, 0.4219}, {0.0362, 0.2624}},
     0},
    {"face back",
     face_back_vertices,
     face_back_vertex_count,
     face_back_indices,
     face_back_index_count,
     {{-0.5193, 0.0688}, {-0.1167, 0.4219}, {0.0362, 0.2626}},
     0},
    {"inner hull",
     inhull_vertices,
     inhull_vertex_count,
     inhull_indices,
     inhull_index_count,
     {{-0.5193, 0.5118}, {-0.4463, 0.3508}, {-0.1066, 0.3124}},
     12},
    {"outer hull",
     outhull_vertices,
     outhull_vertex_count,
     outhull_indices,
     outhull_index_count,
     {{-0.5193, 0.5118}, {-0.4463, 0.3508}, {-0.2005, 0.3124}},
     14},
};

double coordinate(const vertex& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The cross product of two edges from a is as long as the parallelogram they span, so half of it
// is the triangle. The winding does not affect the result.
double triangle_area(const vertex& a, const vertex& b, const vertex& c)
{
    vertex u, w, n;
    vector_make(a, b, u);
    vector_make(a, c, w);
    vector_cross(u, w, n);
    return 0.5 * std::sqrt(vector_dot(n, n));
}

// Counts base vertices, not mesh vertices: each adds one if any mesh vertex lies within 1e-6 of
// it, however many do.
int shared_with_base(const MeshCase& m)
{
    int shared = 0;
    for (const vertex& b : vertices)
        shared += std::any_of(m.verts, m.verts + m.vertex_count,
                              [&](const vertex& v) { return vertex_length(b, v) <= 1e-6; });
    return shared;
}

bool same(const vertex& a, const vertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(ContextMeshes, EveryMeshKeepsTheRulesOfItsTables)
{
    for (const MeshCase& m : meshes) {
        SCOPED_TRACE(m.name);
        std::set<int> used;
        std::map<std::pair<int, int>, int> directed;
        for (int i = 0; i < m.face_count; ++i) {
            const indexface& f = m.faces[i];
            const int corners[3] = {f.a, f.b, f.c};
            for (int k = 0; k < 3; ++k) {
                ASSERT_GE(corners[k], 0) << "face " << i;
                // The range checks are assertions, which end the test, because these indices are
                // used to read the vertex table just below.
                ASSERT_LT(corners[k], m.vertex_count) << "face " << i;
                used.insert(corners[k]);
                // The remainder closes the triangle, giving the edges a-b, b-c and c-a. A new edge
                // starts at zero in the map, so its first use counts as 1.
                ++directed[{corners[k], corners[(k + 1) % 3]}];
            }
            EXPECT_TRUE(f.a != f.b && f.b != f.c && f.a != f.c) << "face " << i;
            // Catches triangles with three different indices whose points coincide or lie on one
            // line.
            EXPECT_GT(triangle_area(m.verts[f.a], m.verts[f.b], m.verts[f.c]), 1e-9) << "face " << i;
        }
        // The indices are already known to be in range, so equal counts mean that every vertex is
        // used by some face.
        EXPECT_EQ(static_cast<int>(used.size()), m.vertex_count) << "unused vertices";
        // Neighbours wound alike run their shared edge in opposite directions, so no
        // directed edge occurs twice.
        for (const auto& [edge, uses] : directed)
            EXPECT_EQ(uses, 1) << "edge " << edge.first << "-" << edge.second;

        for (int axis = 0; axis < 3; ++axis) {
            double lo = coordinate(m.verts[0], axis), hi = lo;
            for (int i = 0; i < m.vertex_count; ++i) {
                lo = std::min(lo, coordinate(m.verts[i], axis));
                hi = std::max(hi, coordinate(m.verts[i], axis));
            }
            // Low bounds round down and high bounds up, so the box still encloses the mesh: a low
            // of -0.51928 becomes -0.5193. The tolerance only covers the division's rounding.
            EXPECT_NEAR(std::floor(lo * 1e4) / 1e4, m.bounds[axis][0], 1e-9) << "axis " << axis;
            EXPECT_NEAR(std::ceil(hi * 1e4) / 1e4, m.bounds[axis][1], 1e-9) << "axis " << axis;
        }
        EXPECT_EQ(shared_with_base(m), m.shared_base_vertices);
    }

    // Spot checks of single rows, compared exactly. A table shifted or reordered as a whole could
    // keep all the rules above and still fail here.
    const vertex glass_first = {-0.0234436951577663, 0.2645594477653503, 0.264340877532959};
    EXPECT_TRUE(same(glass_vertices[0], glass_first));
    EXPECT_EQ(glass_indices[0].a, 1);
    EXPECT_EQ(glass_indices[0].b, 0);
    EXPECT_EQ(glass_indices[0].c, 2);
    EXPECT_EQ(face_back_indices[332].a, 219);
    EXPECT_EQ(face_back_indices[332].b, 175);
    EXPECT_EQ(face_back_indices[332].c, 174);
    // This shared vertex must equal the base vertex exactly, where the count above allows a
    // distance of 1e-6.
    EXPECT_TRUE(same(outhull_vertices[182], vertices[4]));
}

}  // namespace
