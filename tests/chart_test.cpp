// The charts' axes: they hold the data with a margin, end on round ticks, and keep fit
// values within 0 to 1.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/evolve/chart.h"

namespace {

// A row gives fittedaxis its range and unit flag, then the low, high and step expected back.
struct axiscase {
    double low, high;
    bool unit;
    double axislow, axishigh, step;
};

class FittedAxis : public ::testing::TestWithParam<axiscase> {};

TEST_P(FittedAxis, HoldsTheValuesOnRoundTicks)
{
    const axiscase c = GetParam();
    const chartaxis axis = fittedaxis(c.low, c.high, 8, c.unit);
    // Steps such as 0.02 have no exact binary form, so the ends are compared within a small
    // tolerance.
    EXPECT_NEAR(axis.low, c.axislow, 1e-12);
    EXPECT_NEAR(axis.high, c.axishigh, 1e-12);
    EXPECT_NEAR(axis.step, c.step, 1e-15);
    EXPECT_LE(axis.low, c.low);
    EXPECT_GE(axis.high, c.high);
    std::vector<double> ticks;
    eachtick(axis, [&](double value) { ticks.push_back(value); });
    // This stops the test before front() and back() could be called on an empty vector.
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_NEAR(ticks.front(), axis.low, 1e-12);
    EXPECT_NEAR(ticks.back(), axis.high, 1e-12);
}

// In the second row 0.84 is 42 steps of 0.02 and 0.94 is 47, so the axis carries six ticks.
INSTANTIATE_TEST_SUITE_P(
    Ranges, FittedAxis,
    ::testing::Values(axiscase{0.0, 1.0, true, 0.0, 1.0, 0.2},           // margins stay within 0 to 1
                      axiscase{0.8501, 0.9243, true, 0.84, 0.94, 0.02},  // late progress fills the axis
                      axiscase{0.3, 0.95, true, 0.2, 1.0, 0.1}, axiscase{-3.0, 17.0, false, -5.0, 20.0, 5.0},
                      axiscase{0.5, 0.5, true, 0.49, 0.51, 0.01},  // a flat line gets room round it
                      axiscase{0.0, 0.0, false, 0.0, 0.2, 0.2}, axiscase{1.5, 210.0, false, 0.0, 250.0, 50.0}));

TEST(FittedAxis, NoValuesGiveTheUnitAxis)
{
    // Low above high stands for no values, as a running minimum and maximum look before their
    // first value.
    const chartaxis axis = fittedaxis(INFINITY, -INFINITY, 8, true);
    EXPECT_EQ(axis.low, 0.0);
    EXPECT_EQ(axis.high, 1.0);
}

TEST(FixedAxis, KeepsItsEndsAndLabelsItsSteps)
{
    const chartaxis unit = fixedaxis(0.0, 1.0, 10);
    EXPECT_EQ(unit.low, 0.0);
    EXPECT_EQ(unit.high, 1.0);
    EXPECT_NEAR(unit.step, 0.1, 1e-15);
    EXPECT_EQ(unit.decimals, 1);
    int ticks = 0;
    eachtick(unit, [&](double) { ++ticks; });
    // Both ends are ticked, so ten steps make eleven ticks.
    EXPECT_EQ(ticks, 11);
    // A tenth of 0.05 is 0.005, which takes three decimals to show. A tenth of 5000 is 500, which
    // takes none.
    EXPECT_EQ(fixedaxis(0.9, 0.95, 10).decimals, 3);
    EXPECT_EQ(fixedaxis(0.0, 5000.0, 10).decimals, 0);
}

}  // namespace
