// The report's groups: runs of equal settings together, each run read between its kept
// rows, and the band's median and spread at every sampled generation.
#include <gtest/gtest.h>

#include <vector>

#include "tools/report/reportgroups.h"

namespace {

// A run whose best fitness is slope times the generation, kept every step generations.
reportrun line(int mutation, double slope, int step, int last)
{
    reportrun run;
    run.path = "run" + std::to_string(mutation);
    settingvalues values = startvalues;
    values.mutation = mutation;
    run.settings = values;
    run.series = makehistoryseries(64);
    for (int g = 1; g <= last; g += step) {
        historyrow row;
        row.generation = g;
        row.best = slope * g;
        row.mean = slope * g / 2;
        addtoseries(run.series, row);
    }
    return run;
}

TEST(ReportGroups, ReadsARunBetweenItsKeptRows)
{
    const reportrun run = line(40, 0.5, 10, 101);  // rows at 1, 11, ... 101
    const struct {
        double generation, best;
    } cases[] = {{1, 0.5}, {6, 3.0}, {11, 5.5}, {100, 50.0}, {101, 50.5}, {500, 50.5}, {0, 0.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(bestat(run, c.generation), c.best) << "generation " << c.generation;
}

TEST(ReportGroups, MedianOfOddAndEvenCounts)
{
    std::vector<double> odd{3, 1, 2}, even{4, 1, 3, 2}, one{7};
    EXPECT_EQ(median(odd), 2.0);
    EXPECT_EQ(median(even), 2.5);
    EXPECT_EQ(median(one), 7.0);
}

TEST(ReportGroups, EqualSettingsGroupAndTheBandSpansTheirRuns)
{
    std::vector<reportrun> runs{line(20, 1.0, 1, 100), line(60, 1.0, 1, 100), line(20, 3.0, 1, 80),
                                line(20, 2.0, 7, 120)};
    runs.push_back(line(20, 1.0, 1, 100));
    runs.back().settings.reset();  // a history without its summary
    const std::vector<reportgroup> groups = groupruns(runs, 5);
    ASSERT_EQ(groups.size(), 3u);
    ASSERT_EQ(groups[0].runs.size(), 3u);
    EXPECT_EQ(groups[0].runs[1], &runs[2]);
    EXPECT_EQ(groups[1].runs.size(), 1u);
    EXPECT_TRUE(groups[1].band.empty()) << "a run alone has no band";
    EXPECT_EQ(groups[2].label, "run20");
    // The band covers what all three runs cover, generations 1 to 80.
    const std::vector<bandpoint>& band = groups[0].band;
    ASSERT_EQ(band.size(), 5u);
    EXPECT_EQ(band.front().generation, 1.0);
    EXPECT_EQ(band.back().generation, 80.0);
    for (const bandpoint& p : band) {
        EXPECT_DOUBLE_EQ(p.low, p.generation);
        EXPECT_DOUBLE_EQ(p.high, 3.0 * p.generation);
        EXPECT_LT(p.low, p.median);
        EXPECT_LT(p.median, p.high);
    }
    // The final figures are each run's last: 1 × 100, 3 × 80 and 2 × 120.
    EXPECT_DOUBLE_EQ(groups[0].best.low, 100.0);
    EXPECT_DOUBLE_EQ(groups[0].best.median, 240.0);
    EXPECT_DOUBLE_EQ(groups[0].best.high, 240.0);
    EXPECT_DOUBLE_EQ(groups[0].mean.low, 50.0);
}

}  // namespace
