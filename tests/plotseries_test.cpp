// The plot's series: bounded, evenly spaced from the first generation, and always ending
// at the newest generation, however long the run.
#include <gtest/gtest.h>

#include "tools/evolve/plotseries.h"

namespace {

struct thinningcase {
    int capacity;
    int generations;
    int stride;  // expected distance between kept points
};

// Adds generations 1 to `generations` in order, as a run would, and returns the series for
// inspection.
plotseries feed(int capacity, int generations)
{
    plotseries series = makeplotseries(capacity);
    for (int g = 1; g <= generations; ++g) {
        plotpoint point;
        point.generation = g;
        point.best = g;  // the value names its generation, to see which point was kept
        addplotpoint(series, point);
    }
    return series;
}

class Thinning : public ::testing::TestWithParam<thinningcase> {};

TEST_P(Thinning, KeepsEvenlySpacedPointsFromTheFirstGeneration)
{
    const thinningcase c = GetParam();
    const plotseries series = feed(c.capacity, c.generations);
    ASSERT_FALSE(series.points.empty());
    EXPECT_LE(static_cast<int>(series.points.size()), c.capacity);
    EXPECT_EQ(series.stride, c.stride);
    // The first point plus one for each full stride after it: 17 generations at stride 4 give 16 /
    // 4 + 1 = 5 points, namely 1, 5, 9, 13 and 17.
    EXPECT_EQ(static_cast<int>(series.points.size()), (c.generations - 1) / c.stride + 1);
    for (std::size_t k = 0; k < series.points.size(); ++k) {
        const int generation = 1 + static_cast<int>(k) * c.stride;
        EXPECT_EQ(series.points[k].generation, generation) << "point " << k;
        EXPECT_EQ(series.points[k].best, generation) << "point " << k << " holds another generation's values";
    }
    // The newest generation is held apart from the kept points. With capacity 8 and 16 generations
    // the points end at 15, while `last` is 16.
    EXPECT_EQ(series.last.generation, c.generations);
}

// The cases sit on both sides of each doubling. Capacity 8 holds 8 generations at stride 1, but
// the ninth forces stride 2, and the seventeenth forces stride 4.
INSTANTIATE_TEST_SUITE_P(Runs, Thinning,
                         ::testing::Values(thinningcase{8, 1, 1}, thinningcase{8, 7, 1}, thinningcase{8, 8, 1},
                                           thinningcase{8, 9, 2}, thinningcase{8, 16, 2}, thinningcase{8, 17, 4},
                                           thinningcase{8, 1000, 128}, thinningcase{2, 5, 4},
                                           thinningcase{2048, 1000000, 512}));

TEST(PlotSeries, NeverGrowsPastItsReservation)
{
    plotseries series = makeplotseries(64);
    // Taken before the first point is added. A vector that outgrows its storage moves to a new
    // block, so an unchanged address means the reserved block was enough.
    const plotpoint* const storage = series.points.data();
    for (int g = 1; g <= 100000; ++g) {
        plotpoint point;
        point.generation = g;
        addplotpoint(series, point);
    }
    EXPECT_EQ(series.points.data(), storage) << "the series reallocated";
    EXPECT_EQ(series.points.capacity(), 64u);
}

}  // namespace
