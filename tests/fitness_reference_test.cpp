// The engine evaluates records several at a time in vector registers; these tests hold
// it to the plain one-face-at-a-time algorithm, bit for bit.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_state.h"

namespace {

using FitnessReference = EngineTest;

// Scores one record into its three fit fields. The additions go in face order and each term is
// divided by 84 before it is added; dividing the finished sum instead could round differently and
// break the bit for bit match.
void referenceeval(chrome& individual, run& r)
{
    individual.anglefit = 0.0;
    individual.lengthfit = 0.0;
    for (int f = 0; f < index_count; ++f) {
        const indexface& face = indices[f];
        vertex pa, pb, pc, n;
        vertex_translate(vertices[face.a], individual.genes[face.a], pa);
        vertex_translate(vertices[face.b], individual.genes[face.b], pb);
        vertex_translate(vertices[face.c], individual.genes[face.c], pc);
        vector_normal(pa, pb, pc, n);
        const double t = (vector_dot(normals[f], n) + 1) / 2.0;
        individual.anglefit += t / 84.0;
        const double diff = vector_dot(n, vertices[face.a]) - vector_dot(n, pa);
        // A negative difference means corner a moved outward along the new normal. With length 0.1
        // and d = 0.05, q is -0.5, e is 0.25 and the face adds sqrt(0.75) / 84. With length 0, q
        // is infinite, and with a negative length q is below -1, so neither scores.
        if (diff < 0) {
            const double d = -diff;
            if (d < dlength) {
                const double q = (d - r.settings.length) / r.settings.length;
                const double e = q * q;
                if (e <= 1)
                    individual.lengthfit += std::sqrt(1 - e) / 84.0;
            }
        }
    }
    individual.fitness =
        r.settings.factor_angle * individual.anglefit + r.settings.factor_length * individual.lengthfit;
}

// Records of every kind the search meets: scrambled, near the source, shifted along
// normals so that length terms count, and with collapsed faces.
void fillvaried(run& r)
{
    seedrandom(r.random = 8);
    randgeneration(r);
    for (int k = 0; k < population; ++k) {
        chrome& c = ownrecords(r)[k];
        const double scale = k % 4 == 0 ? 1.0 : k % 4 == 1 ? 0.01 : k % 4 == 2 ? 0.05 : 0.0;
        for (int g = 0; g < vertex_count; ++g)
            vertex_scale(c.genes[g], scale, c.genes[g]);
        // Here the scale above was 0, and the genes are set afresh: record 3 shifts each vertex by
        // 0.0803 of a normal. The modulo keeps the index inside normals.
        if (k % 4 == 3)
            for (int g = 0; g < vertex_count; ++g)
                vertex_scale(normals[g % index_count], 0.08 + 0.0001 * k, c.genes[g]);
        // Runs last, so it overrides the first ten genes of whatever kind the record is. Each of
        // those vertices lands on the origin, and a face with all corners among them has no area.
        if (k % 7 == 0)
            for (int g = 0; g < 10; ++g)
                vertex_scale(vertices[g], -1.0, c.genes[g]);
    }
}

TEST_F(FitnessReference, EveryRecordMatchesBitForBit)
{
    for (double len : {0.1, 0.03, 0.15, 0.0, -0.05}) {
        r.settings.length = len;
        fillvaried(r);
        std::vector<chrome> expected(rankedrecords(r), rankedrecords(r) + population);
        for (chrome& c : expected)
            referenceeval(c, r);
        evalgeneration(r);
        int lengthscored = 0;
        for (int k = 0; k < population; ++k) {
            // Records are matched by position, so evalgeneration must leave the ranking as it was
            // when expected was copied.
            ASSERT_EQ(std::memcmp(&rankedrecord(r, k), &expected[k], sizeof(chrome)), 0)
                << "length " << len << " record " << k;
            lengthscored += rankedrecord(r, k).lengthfit > 0;
        }
        // Without enough scoring records the length branch could go untested. Lengths of zero or
        // below cannot score, so they are exempt.
        if (len > 0) {
            EXPECT_GT(lengthscored, 100) << len;
        }
        chrome single = expected[17];
        evalchrome(single, r.settings);
        EXPECT_EQ(std::memcmp(&single, &expected[17], sizeof(chrome)), 0);
    }
}

}  // namespace
