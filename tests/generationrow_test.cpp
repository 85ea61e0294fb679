// The history row of a generation against the columns' definitions worked out plainly
// here, on teams of several sizes, and the series a run feeds with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/fitcache.h"
#include "engine/generation.h"
#include "engine/population.h"
#include "engine/restart.h"
#include "formats/generationrow.h"
#include "geometry/shapes.h"
#include "runtime/team.h"

namespace {

// The mean distance of the records' genes from their centroid, each sum in slot order.
double plaindiversity(const run& r)
{
    // One running sum for each gene vertex, zeroed before the loop because the records are added
    // into it.
    vertex centroid[vertex_count] = {};
    for (const chrome& c : allchromes(r))
        for (int k = 0; k < vertex_count; ++k) {
            centroid[k].x += c.genes[k].x;
            centroid[k].y += c.genes[k].y;
            centroid[k].z += c.genes[k].z;
        }
    // The sums are divided only once they are complete. Floating-point addition depends on order
    // and on where it rounds, and the result is later compared bit for bit.
    for (vertex& v : centroid)
        v = vertex{v.x / population, v.y / population, v.z / population};
    double sum = 0.0;
    for (const chrome& c : allchromes(r)) {
        // A record counts as one point with three coordinates per gene vertex, so the squares of
        // all its genes go under a single root.
        double squares = 0.0;
        for (int k = 0; k < vertex_count; ++k) {
            const double dx = c.genes[k].x - centroid[k].x, dy = c.genes[k].y - centroid[k].y,
                         dz = c.genes[k].z - centroid[k].z;
            squares += dx * dx + dy * dy + dz * dz;
        }
        sum += std::sqrt(squares);
    }
    return sum / population;
}

// Stricter than ==, since 0.0 and -0.0 differ here, and a NaN equals one with the same bits.
bool samebits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The fixed seed makes runs repeatable. With 0 generations the result is the random first
// population, before any nextgeneration.
run bredrun(int generations)
{
    initnormals();
    run r;
    restart(r, 61);
    randgeneration(r);
    for (int g = 0; g < generations; ++g)
        nextgeneration(r);
    return r;
}

TEST(GenerationRow, EveryColumnIsItsDefinitionOnAnyTeam)
{
    run r = bredrun(25);
    double sum = 0.0, squares = 0.0;
    for (const chrome& c : allchromes(r))
        sum += c.fitness;
    const double mean = sum / population;
    for (const chrome& c : allchromes(r))
        squares += (c.fitness - mean) * (c.fitness - mean);
    // The graph entry just before gindex, in a ring of glength entries. Adding glength first keeps
    // the index from going negative: gindex 0 reads entry glength - 1.
    const double* ranked = r.graph[(r.gindex + glength - 1) % glength];
    // The expected values are worked out once, outside the loop, so splitting the work among 1, 2,
    // 3 or 7 members may not change a single bit.
    for (int members : {1, 2, 3, 7}) {
        SCOPED_TRACE(members);
        team crew;
        resizeteam(crew, members);
        r.crew = &crew;
        const historyrow row = currenthistoryrow(r);
        // The run only borrows crew, which is destroyed at the end of this pass, so the pointer
        // must be set back before then.
        r.crew = &defaultteam();
        EXPECT_EQ(row.generation, 25);
        EXPECT_TRUE(samebits(row.ranked, ranked[0]) && samebits(row.anglefit, ranked[1]) &&
                    samebits(row.lengthfit, ranked[2]));
        EXPECT_TRUE(samebits(row.best, rankedrecord(r, 0).fitness) &&
                    samebits(row.bestanglefit, rankedrecord(r, 0).anglefit) &&
                    samebits(row.bestlengthfit, rankedrecord(r, 0).lengthfit));
        EXPECT_TRUE(samebits(row.mean, mean));
        EXPECT_TRUE(samebits(row.sd, std::sqrt(squares / population)));
        EXPECT_TRUE(samebits(row.worst, rankedrecord(r, population - 1).fitness));
        EXPECT_EQ(row.evaluations, lastevaluated(r));
        EXPECT_TRUE(samebits(row.diversity, plaindiversity(r))) << row.diversity << " " << plaindiversity(r);
        // Without this, a row and a plain sum that were both zero would agree and pass.
        EXPECT_GT(row.diversity, 0.0);
    }
}

TEST(GenerationRow, SameRecordsHaveNoDiversity)
{
    initnormals();
    run r;
    restart(r, 3);
    EXPECT_EQ(currenthistoryrow(r).diversity, 0.0);
}

// Fed after every generation, the series keeps what it takes; closed, it ends with the
// generation the run is at, and a run that has not run a generation adds nothing.
TEST(GenerationRow, TheSeriesTakesItsRowsAndEndsWithTheRun)
{
    run r = bredrun(0);
    historyseries series = startseries(0, true);
    EXPECT_EQ(series.capacity, seriescapacity);
    closeseries(series, r);
    EXPECT_FALSE(series.any);
    // Small enough for nine generations to thin the rows twice: 1 to 4 fill it, 5 leaves 1, 3, 5
    // at stride 2, and 9 leaves 1, 5, 9 at stride 4.
    series.capacity = 4;
    for (int g = 0; g < 9; ++g) {
        nextgeneration(r);
        keepgeneration(series, r);
    }
    ASSERT_EQ(series.rows.size(), 3u);
    EXPECT_EQ(series.rows[2].generation, 9);
    EXPECT_EQ(series.stride, 4);
    // Generation 10 is off the stride, as the next row after 9 would be 13, so only last can hold
    // it.
    nextgeneration(r);
    keepgeneration(series, r);
    EXPECT_EQ(series.rows.size(), 3u);
    closeseries(series, r);
    EXPECT_EQ(series.last.generation, 10);
    EXPECT_TRUE(samebits(series.last.diversity, plaindiversity(r)));
    EXPECT_EQ(series.start, 0);
    EXPECT_TRUE(series.randomized);
}

}  // namespace
