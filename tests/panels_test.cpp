// The overlay panels: every line and its position at start-up and after key commands,
// recorded as glDrawText was asked to draw them, and pixel probes that the glyphs land
// where the baseline rule puts them.
#include "viewer/opengl.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/population.h"
#include "geometry/settings.h"
#include "tests/drawntext.h"
#include "tests/frameimage.h"
#include "tests/viewer_gl.h"
#include "viewer/panels.h"
#include "viewer/screen.h"
#include "viewer/text.h"

namespace {

std::vector<drawnline> recordpanels(const run& r)
{
    return recordlines([&r] {
        drawinstructions(r.settings);
        drawpanels(r);
    });
}

// The right column at start-up, by row; row 27 is never drawn.
std::vector<std::pair<int, std::string>> startcolumn()
{
    std::vector<std::pair<int, std::string>> rows = {
        {1, "( options )"},          {2, "iterations:    0"},      {3, "offset:        0.100"},
        {4, "mutation:      40%"},   {5, "angle factor:  0.500"},  {6, "length factor: 0.500"},
        {7, "cross f(x):    blend"}, {8, "mutation f(x): simple"}, {9, ""},
    };
    const char* titles[] = {"( the fit )", "( mid fit )", "( mis fit )"};
    for (int panel = 0; panel < 3; ++panel) {
        const int first = 10 + 6 * panel;
        rows.push_back({first, titles[panel]});
        rows.push_back({first + 1, "generation:    0"});
        rows.push_back({first + 2, "fitness:       0.00000000"});
        rows.push_back({first + 3, "angle fit:     0.00000000"});
        rows.push_back({first + 4, "length fit:    0.00000000"});
        if (panel < 2)
            rows.push_back({first + 5, ""});
    }
    rows.push_back({28, "formwright"});
    rows.push_back({29, "by the formwright team"});
    rows.push_back({30, "december 2026"});
    return rows;
}

int rowy(int row)
{
    return 5 + 15 * (row - 1);
}

using rowchanges = std::vector<std::pair<int, std::string>>;

struct keycase {
    const char* keys;
    rowchanges changed;  // right-column rows that differ from the start
    bool instructions;
};

std::vector<drawnline> expectedlines(const keycase& c)
{
    std::vector<drawnline> lines;
    if (c.instructions)
        for (int i = 0; i < instructioncount; ++i)
            lines.push_back({30, rowy(i + 1), instructions[i]});
    for (auto [row, text] : startcolumn()) {
        for (const auto& [changedrow, changedtext] : c.changed)
            if (changedrow == row)
                text = changedtext;
        lines.push_back({screen.right - 200, rowy(row), text});
    }
    return lines;
}

// One generation from the zeroed start: every record keeps the source shape when it is
// evaluated (angle fit 1, length fit 0); the children in 500 and 999 count one operator
// each and show the fit values of the records they replaced.
rowchanges onegeneration(rowchanges more)
{
    rowchanges rows = {
        {2, "iterations:    1"},
        {12, "fitness:       50.00000000"},
        {13, "angle fit:     100.00000000"},
        {14, "length fit:    0.00000000"},
        {17, "generation:    1"},
        {18, "fitness:       50.00000000"},
        {19, "angle fit:     100.00000000"},
        {20, "length fit:    0.00000000"},
        {23, "generation:    1"},
        {24, "fitness:       50.00000000"},
        {25, "angle fit:     100.00000000"},
        {26, "length fit:    0.00000000"},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

const keycase keycases[] = {
    {"", {}, false},
    {"6", {}, true},
    {"66", {}, false},
    {"YYYYYYYYYYYYY", {{4, "mutation:      100%"}}, false},
    {"YYYYYYYYYYYYYU", {{4, "mutation:      95%"}}, false},
    {"UUUUUUUUU", {{4, "mutation:      0%"}}, false},
    {"B", {{3, "offset:        0.105"}}, false},
    {"NNNNNNNNNNNNNNNNNNNNN", {{3, "offset:        -0.005"}}, false},
    {"HJJ", {{5, "angle factor:  0.510"}, {6, "length factor: 0.490"}}, false},
    {"GF", {{7, "cross f(x):    swap"}, {8, "mutation f(x): depth"}}, false},
    {"T", onegeneration({}), false},
    {"YYYYYYYYYYYYYUBGFT6",
     onegeneration({{3, "offset:        0.105"},
                    {4, "mutation:      95%"},
                    {7, "cross f(x):    swap"},
                    {8, "mutation f(x): depth"}}),
     true},
};

void PrintTo(const keycase& c, std::ostream* out)
{
    *out << "keys \"" << c.keys << "\"";
}

class PanelLines : public ViewerGL, public testing::WithParamInterface<keycase> {};

TEST_P(PanelLines, AreTheExpectedTextsAtTheirPositions)
{
    presskeys(r, GetParam().keys);
    EXPECT_EQ(recordpanels(r), expectedlines(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Keys, PanelLines, testing::ValuesIn(keycases));

TEST_F(ViewerGL, FitValuesAreShownTimesAHundredWithEightDecimals)
{
    r.chromes[0].fitness = 0.5;
    r.chromes[0].anglefit = 1.0;
    r.chromes[0].lengthfit = 0.123456789;
    r.chromes[0].generation = 2147483647;
    r.chromes[999].fitness = 1.0 / 3.0;
    const std::vector<drawnline> lines = recordpanels(r);
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_EQ(lines[10].text, "generation:    2147483647");
    EXPECT_EQ(lines[11].text, "fitness:       50.00000000");
    EXPECT_EQ(lines[12].text, "angle fit:     100.00000000");
    EXPECT_EQ(lines[13].text, "length fit:    12.34567890");
    EXPECT_EQ(lines[23].text, "fitness:       33.33333333");
    EXPECT_EQ(rankedrecord(r, 0).fitness, 0.5) << "the shown value is scaled, the stored one is not";
}

TEST_F(ViewerGL, RightColumnFollowsTheScreenWidthWhileTheInstructionsStay)
{
    presskeys(r, "6");
    const screenrect saved = screen;
    screen.right = 1280;
    const std::vector<drawnline> lines = recordpanels(r);
    screen = saved;
    ASSERT_EQ(lines.size(), 28u + 29u);
    EXPECT_EQ(lines.front().x, 30);
    EXPECT_EQ(lines.back().x, 1080);
}

// Pixel probes on the frame as drawn: lines without descenders stand on row y + 32.
TEST_F(ViewerGL, RightColumnInkStandsOnTheBaselineRowsFromColumn824)
{
    drawoverlay(r);
    const frameimage image = readframe();
    const int right = 1023;
    // "iterations:    0" at y = 20, "offset:        0.100" at y = 35, "december 2026" at y = 440.
    EXPECT_EQ(image.lowestink({800, 41, right, 57}), 52);
    EXPECT_EQ(image.lowestink({800, 58, right, 72}), 67);
    EXPECT_EQ(image.lowestink({800, 461, right, 480}), 472);
    EXPECT_GE(image.highestink({800, 41, right, 57}), 52 - 11);
    // The column starts at x = 824; the raster stands at x - 1, where glyphs without a
    // left bearing start.
    EXPECT_EQ(image.leftmostink({600, 0, right, 460}), 823);
    EXPECT_EQ(image.count({800, 0, right, 460}, [](colour c) { return !isblack(c) && !iswhite(c); }), 0)
        << "the panels are black on white";
    EXPECT_GT(image.count({800, 0, right, 460}, isblack), 1500);
    EXPECT_EQ(image.lowestink({600, 473, right, 690}), -1) << "nothing below the credits";
}

TEST_F(ViewerGL, InstructionListAppearsAndVanishesWithKey6)
{
    const box left = {0, 0, 400, 460};
    drawoverlay(r);
    EXPECT_EQ(readframe().lowestink(left), -1);

    presskeys(r, "6");
    drawoverlay(r);
    const frameimage shown = readframe();
    EXPECT_GT(shown.count(left, isblack), 1500);
    EXPECT_EQ(shown.leftmostink(left), 29);
    // "t - evolve" at y = 200 has no descender.
    EXPECT_EQ(shown.lowestink({0, 218, 400, 234}), 232);

    presskeys(r, "6");
    drawoverlay(r);
    EXPECT_EQ(readframe().lowestink(left), -1);
}

}  // namespace
