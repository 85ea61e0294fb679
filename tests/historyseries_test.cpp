// The history series: bounded, evenly spaced from the first generation, and always ending
// at the newest generation, however long the run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/historyrows.h"
#include "tools/evolve/history.h"

namespace {

// One run length for a given capacity. The number of rows is not listed, because the test derives
// it from the stride.
struct thinningcase {
    int capacity;
    int generations;
    int stride;  // expected distance between kept points
};

// Generations count from 1, as in a real run, so the first point kept is generation 1 and not 0.
historyseries feed(int capacity, int generations)
{
    historyseries series = makehistoryseries(capacity);
    for (int g = 1; g <= generations; ++g) {
        historyrow point;
        point.generation = g;
        point.best = g;  // the value names its generation, to see which point was kept
        addtoseries(series, point);
    }
    return series;
}

class Thinning : public ::testing::TestWithParam<thinningcase> {};

TEST_P(Thinning, KeepsEvenlySpacedPointsFromTheFirstGeneration)
{
    const thinningcase c = GetParam();
    const historyseries series = feed(c.capacity, c.generations);
    ASSERT_FALSE(series.rows.empty());
    EXPECT_LE(static_cast<int>(series.rows.size()), c.capacity);
    EXPECT_EQ(series.stride, c.stride);
    // Generation 1 is kept and then every stride-th one after it. For 17 generations at stride 4
    // that is 16 / 4 + 1 = 5 rows: 1, 5, 9, 13 and 17.
    EXPECT_EQ(static_cast<int>(series.rows.size()), (c.generations - 1) / c.stride + 1);
    for (std::size_t k = 0; k < series.rows.size(); ++k) {
        const int generation = 1 + static_cast<int>(k) * c.stride;
        EXPECT_EQ(series.rows[k].generation, generation) << "point " << k;
        EXPECT_EQ(series.rows[k].best, generation) << "point " << k << " holds another generation's values";
    }
    // The newest point is held in last even when the stride skips it: with capacity 8 and 1000
    // generations the final row is 897, while last is 1000.
    EXPECT_EQ(series.last.generation, c.generations);
}

// The cases sit on both sides of each thinning: 8 generations still fit a capacity of 8 at stride
// 1, the 9th doubles the stride to 2, and the 17th doubles it to 4.
INSTANTIATE_TEST_SUITE_P(Runs, Thinning,
                         ::testing::Values(thinningcase{8, 1, 1}, thinningcase{8, 7, 1}, thinningcase{8, 8, 1},
                                           thinningcase{8, 9, 2}, thinningcase{8, 16, 2}, thinningcase{8, 17, 4},
                                           thinningcase{8, 1000, 128}, thinningcase{2, 5, 4},
                                           thinningcase{2048, 1000000, 512}));

TEST(PlotSeries, NeverGrowsPastItsReservation)
{
    historyseries series = makehistoryseries(64);
    // Taken after the series is returned, so it is the address of the storage actually in use. A
    // vector that outgrows its reservation moves its elements, which would change this address.
    const historyrow* const storage = series.rows.data();
    for (int g = 1; g <= 100000; ++g) {
        historyrow point;
        point.generation = g;
        addtoseries(series, point);
    }
    EXPECT_EQ(series.rows.data(), storage) << "the series reallocated";
    EXPECT_EQ(series.rows.capacity(), 64u);
}

}  // namespace

namespace {

// Builds the whole file in memory: the header line, then each row through the same FILE-based
// writer that a real file would use.
std::string historytext(const std::vector<historyrow>& rows)
{
    std::string text = historyheader() + "\n";
    for (const historyrow& row : rows) {
        char* bytes = nullptr;
        std::size_t size = 0;
        std::FILE* memory = open_memstream(&bytes, &size);
        writehistoryrow(memory, row);
        // Closing flushes the stream and makes bytes and size final, so it must come before the
        // append. The buffer then belongs to the caller, who frees it.
        std::fclose(memory);
        text.append(bytes, size);
        std::free(bytes);
    }
    return text;
}

TEST(HistoryText, ReadsBackWhatWasWrittenBitForBit)
{
    // Values that careless printing or parsing would lose: the largest 32-bit int, a sum needing
    // 17 significant digits, a negative zero, a NaN, an infinity and the smallest subnormal
    // double.
    historyrow odd;
    odd.generation = 2147483647;
    odd.ranked = 0.1 + 0.2;
    odd.best = -0.0;
    odd.mean = std::nan("");
    odd.worst = -INFINITY;
    odd.evaluations = 1000;
    odd.diversity = 5e-324;
    const std::vector<historyrow> written{historyrow{}, odd};
    std::vector<historyrow> read;
    std::string why;
    ASSERT_TRUE(readhistory(
        historytext(written), [&](const historyrow& row) { read.push_back(row); }, why))
        << why;
    ASSERT_EQ(read.size(), 2u);
    for (const historycolumn& column : historycolumns) {
        // A column points either to a whole-number member or to a real one. The unused pointer
        // must not be followed, hence the continue.
        if (column.whole) {
            EXPECT_EQ(read[1].*column.whole, odd.*column.whole) << column.name;
            continue;
        }
        const double got = read[1].*column.real, wanted = odd.*column.real;
        // Bits are compared so that the sign of -0.0 counts. A NaN only has to come back as some
        // NaN, since text need not carry its sign or payload.
        EXPECT_TRUE(std::memcmp(&got, &wanted, sizeof got) == 0 || (std::isnan(got) && std::isnan(wanted)))
            << column.name << ": " << got;
    }
}

TEST(HistoryText, RefusesWhatIsNotAHistory)
{
    const std::string header = historyheader() + "\n";
    const std::string row = "3,1,1,1,1,1,1,1,1,1,500,2\n";
    const struct {
        std::string text, why;
    } cases[] = {
        {"", "empty, not a history"},
        {"generation,fitness\n" + row, "line 1: not the header of a history"},
        {header + "3,1,1,1,1,1,1,1,1,1,500\n", "line 2: not 12 fields"},
        {header + row + "3,1,1,1,1,1,1,1,1,1,500,2,7\n", "line 3: not 12 fields"},
        {header + "3,1,x,1,1,1,1,1,1,1,500,2\n", "line 2: 'x' is not a value of rank251_anglefit"},
        {header + "3.5,1,1,1,1,1,1,1,1,1,500,2\n", "line 2: '3.5' is not a value of generation"},
        {header + "3,1,1,1,1,1,1,1,1,1,500, 2\n", "line 2: ' 2' is not a value of diversity"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(readhistory(
            c.text, [](const historyrow&) {}, why))
            << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
    // The same row twice is accepted, so the reader does not insist that generations increase.
    std::string why;
    int rows = 0;
    EXPECT_TRUE(readhistory(
        header + row + row, [&](const historyrow&) { ++rows; }, why))
        << why;
    EXPECT_EQ(rows, 2);
}

}  // namespace
