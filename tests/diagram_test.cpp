// The fitness diagram on a 1024 x 768 frame: the axes where the camera puts them, the
// curves of the history ring in storage order, key 5, and the six labels.
#include <string>
#include <vector>

#include "engine/generation.h"
#include "tests/drawntext.h"
#include "tests/frameimage.h"
#include "tests/viewer_gl.h"
#include "viewer/diagram.h"
#include "viewer/text.h"

namespace {

// Entry i of the ring lies at x = -13.5 + i * 26.5 / 256 in the plane 20 units away: with
// the 60 degree view on a 4:3 window that is column 63.05 + 3.4424 i.
int entrycolumn(int i)
{
    return static_cast<int>(63.05 + 3.4424 * i);
}

constexpr int axistop = 617;   // value 1 at y = -7
constexpr int xaxisrow = 716;  // value 0 at y = -10, and its second line on 717
constexpr int redrow = 616;    // a value of 1
constexpr int greenrow = 666;  // a value of 0.5

TEST_F(ViewerGL, AxesStandAtColumn63FromRow617To717)
{
    drawoverlay(r);
    const frameimage image = readframe();
    for (int row = axistop + 1; row < xaxisrow; ++row)
        EXPECT_TRUE(image.black(63, row)) << row;
    EXPECT_TRUE(image.black(62, 660)) << "the y axis' second line";
    EXPECT_TRUE(image.white(63, axistop - 3));
    EXPECT_TRUE(image.white(65, 660));
    EXPECT_TRUE(image.white(60, 660));
    for (int column = 64; column < 940; column += 7) {
        EXPECT_TRUE(image.black(column, xaxisrow)) << column;
        EXPECT_TRUE(image.black(column, xaxisrow + 1)) << column;
        EXPECT_TRUE(image.white(column, xaxisrow - 2)) << column;
        EXPECT_TRUE(image.white(column, xaxisrow + 3)) << column;
    }
    EXPECT_EQ(image.rightmostink({900, 712, 1023, 718}), 943) << "the x axis ends at x = 13";
    // At start all three curves lie on the x axis, which was drawn first and stays on top.
    EXPECT_EQ(image.count({0, 560, 1023, 719}, [](colour c) { return isred(c) || isgreen(c) || isblue(c); }), 0);
}

TEST_F(ViewerGL, CurvesRunFromEntry0ToTheLastWrittenThenDropToTheAxis)
{
    constexpr int generations = 12;
    presskeys(r, std::string(generations, 'T'));
    ASSERT_EQ(r.gindex, generations);
    drawoverlay(r);
    const frameimage image = readframe();
    const int last = entrycolumn(generations - 1);
    // Angle fit 1, level with the top of the y axis; fitness 0.5, halfway up.
    for (int column = 65; column < last - 1; ++column) {
        EXPECT_TRUE(isred(image.at(column, redrow))) << column;
        EXPECT_TRUE(isgreen(image.at(column, greenrow))) << column;
    }
    const box beyond = {entrycolumn(generations) + 2, 560, 1023, xaxisrow + 1};
    EXPECT_EQ(image.count(beyond, isred), 0);
    EXPECT_EQ(image.count(beyond, isgreen), 0);
    // Both drop to the axis between the last entry written and the next.
    const box drop = {last, greenrow + 5, entrycolumn(generations) + 1, xaxisrow - 2};
    EXPECT_GT(image.count(drop, isred) + image.count(drop, isgreen), 10);
    // The length fit is 0 and hides under the axis.
    EXPECT_EQ(image.count({0, 560, 1023, xaxisrow + 1}, isblue), 0);
}

TEST_F(ViewerGL, KeyFiveHidesAxesAndCurvesButNotTheLabels)
{
    presskeys(r, "TTTTT");
    drawoverlay(r);
    const frameimage shown = readframe();
    presskeys(r, "5");
    drawoverlay(r);
    const frameimage hidden = readframe();
    EXPECT_TRUE(shown.black(63, 660));
    EXPECT_TRUE(shown.black(500, xaxisrow));
    EXPECT_GT(shown.count({60, 600, 1023, 719}, isred), 0);
    EXPECT_EQ(hidden.lowestink({60, 560, 1023, 719}), -1) << "right of the labels";
    // "100%" at (30, 592) and the legend at y = 700 are drawn either way.
    const box label100 = {20, 600, 59, 630};
    EXPECT_GT(hidden.count(label100, isblack), 20);
    const box legend = {0, 721, 1023, 767};
    EXPECT_EQ(hidden.count(legend, isblack), shown.count(legend, isblack));
    EXPECT_EQ(hidden.count(legend, isgreen), shown.count(legend, isgreen));
}

TEST_F(ViewerGL, SixLabelsInTheirOrderPositionsAndColours)
{
    const std::vector<drawnline> drawn = recordlines([this] { drawdiagram(r); });
    const std::vector<drawnline> expected = {
        {870, 700, "generations"}, {30, 592, "100%"},           {30, 680, "  0%"},
        {60, 700, "fitness"},      {120, 700, "angle fitness"}, {220, 700, "length fitness"},
    };
    EXPECT_TRUE(drawn == expected);

    drawoverlay(r);
    const frameimage image = readframe();
    // Baselines 32 rows below each y.
    EXPECT_NEAR(image.rightmostink({860, 721, 1023, 735}), 944, 3) << "\"generations\" ends near the axis end";
    EXPECT_EQ(image.lowestink({20, 600, 59, 627}), 624) << "\"100%\"";
    EXPECT_EQ(image.lowestink({20, 690, 59, 714}), 712) << "\"  0%\"";
    EXPECT_GT(image.count({59, 721, 110, 735}, isgreen), 20) << "\"fitness\"";
    EXPECT_EQ(image.count({59, 721, 110, 735}, isblack), 0);
    EXPECT_GT(image.count({119, 721, 210, 735}, isred), 20) << "\"angle fitness\"";
    EXPECT_GT(image.count({219, 721, 320, 735}, isblue), 20) << "\"length fitness\"";
    EXPECT_GT(image.count({860, 721, 1023, 735}, isblack), 20) << "\"generations\"";
}

}  // namespace
