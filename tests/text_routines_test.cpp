// The text routines on the viewer's context: raster placement, the bounded format,
// unchanged GL state, empty and missing glyphs, lists and cached glyphs drawing alike,
// and the program going on without a font.
#include "viewer/opengl.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/drawntext.h"
#include "tests/frameimage.h"
#include "tests/viewer_gl.h"
#include "viewer/text.h"

namespace {

// The raster position is in window coordinates with y counted from the bottom. It means something
// only while valid is GL_TRUE.
struct rasterstate {
    std::array<GLint, 4> position;
    GLint valid;
};

rasterstate raster()
{
    rasterstate state{};
    glGetIntegerv(GL_CURRENT_RASTER_POSITION, state.position.data());
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &state.valid);
    return state;
}

void cleartowhite()
{
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The same characters through the font's display lists, as the lists alone would draw them.
void drawfromlists(int x, int y, const std::string& text)
{
    // glCallLists adds the list base to each byte, so 'A' (65) runs list g_FontListID + 65.
    // Pushing GL_LIST_BIT keeps the changed base from leaking into later calls.
    PositionText(x, y);
    glPushAttrib(GL_LIST_BIT);
    glListBase(g_FontListID);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
}

class TextTest : public ViewerGL {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it resets the GL state; the black colour must be set
        // after it and before text is placed, since GL latches the raster colour when the raster
        // position is set.
        ViewerGL::SetUp();
        startrecording();
        glColor4f(0, 0, 0, 1);
        cleartowhite();
    }
    void TearDown() override { stoprecording(); }
};

struct placement {
    int x, y;
};

// For (30, 5) the raster must land at x = 29 and GL row 768 - 1 - 37 = 730, which is row 37 from
// the top. The placements include the top left corner and points near the right and bottom edges.
TEST_F(TextTest, EmptyTextPutsTheBaselineOnRowYPlus32AndDrawsNothing)
{
    for (placement p : {placement{30, 5}, placement{824, 20}, placement{0, 0}, placement{870, 700}}) {
        glDrawText(p.x, p.y, "%s", "");
        const rasterstate state = raster();
        EXPECT_EQ(state.valid, GL_TRUE);
        EXPECT_EQ(state.position[0], p.x - 1) << p.x << "," << p.y;
        // GL counts rows from the bottom: row y + 32 from the top.
        EXPECT_EQ(768 - 1 - state.position[1], p.y + 32) << p.x << "," << p.y;
    }
    // The frame is not cleared between placements, so one check covers all four draws.
    EXPECT_EQ(readframe().lowestink({0, 0, 1023, 767}), -1);
}

TEST_F(TextTest, EachGlyphAdvancesTheRasterBySevenPixels)
{
    // Six characters, the space and the percent sign included, take the raster from 99 to 99 + 42
    // = 141. The percent sign is passed as an argument, so it is not read as a format.
    glDrawText(100, 50, "%s", "abc 1%");
    EXPECT_EQ(raster().position[0], 99 + 6 * 7);
}

TEST_F(TextTest, NullFormatDrawsNothingAndLeavesTheRasterAlone)
{
    glDrawText(100, 50, "%s", "");
    const rasterstate before = raster();
    // Recording starts again so that the check below concerns the null call alone.
    startrecording();
    glDrawText(500, 300, nullptr);
    EXPECT_TRUE(recorded().empty());
    EXPECT_EQ(raster().position, before.position);
}

TEST_F(TextTest, FormatsPrintfStyleAndCutsALongTextAt255Characters)
{
    glDrawText(10, 10, "%d%%|%.3f|%s", 40, 0.1, "blend");
    const std::string longtext(300, 'x');
    // The last 45 of the 300 characters must be dropped. The size assertion further down stops the
    // test before it indexes a missing record.
    glDrawText(10, 25, "%s", longtext.c_str());
    ASSERT_EQ(recorded().size(), 2u);
    EXPECT_EQ(recorded()[0].text, "40%|0.100|blend");
    EXPECT_EQ(recorded()[1].text, std::string(255, 'x'));
}

struct glstate {
    std::array<GLdouble, 16> modelview, projection;
    std::array<GLint, 4> viewport;
    GLint matrixmode, listbase;
    // Doubles are compared exactly on purpose: a matrix that was left alone, or pushed and popped,
    // reads back with identical values, while one undone by arithmetic might not.
    bool operator==(const glstate& o) const
    {
        return modelview == o.modelview && projection == o.projection && viewport == o.viewport &&
               matrixmode == o.matrixmode && listbase == o.listbase;
    }
};

glstate currentstate()
{
    glstate s{};
    glGetDoublev(GL_MODELVIEW_MATRIX, s.modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, s.projection.data());
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixmode);
    glGetIntegerv(GL_LIST_BASE, &s.listbase);
    return s;
}

TEST_F(TextTest, LeavesMatricesMatrixModeViewportAndListBaseAsTheyWere)
{
    const glstate before = currentstate();
    for (int i = 0; i < 40; ++i)
        glDrawText(10 * i, 15 * i, "line %d", i);
    // PositionText is called on its own too, as it must restore the state without help from
    // glDrawText.
    PositionText(400, 400);
    EXPECT_TRUE(currentstate() == before);
    EXPECT_EQ(before.viewport, (std::array<GLint, 4>{0, 0, 1024, 768}));
    EXPECT_EQ(before.matrixmode, GL_MODELVIEW);
}

TEST_F(TextTest, Code255DrawsNothingWhileOtherCodesDrawInk)
{
    glDrawText(100, 50, "%s", "");
    const rasterstate before = raster();
    // The raster must end where the empty text left it, so code 255 takes no width either, unlike
    // a space, which advances by 7.
    glDrawText(100, 50, "%s", "\xff\xff\xff");
    EXPECT_EQ(raster().position, before.position);
    EXPECT_EQ(readframe().lowestink({0, 0, 1023, 767}), -1);

    glDrawText(100, 50, "%s", "A\xe9\x80");
    const frameimage image = readframe();
    // Text at y = 50 has its baseline on row 50 + 32 = 82, and none of these three glyphs reaches
    // below it. The cells are 7 pixels wide from x = 99: A fills 99 to 105, the second glyph 106
    // to 112 and the third 113 to 119.
    EXPECT_EQ(image.lowestink({99, 60, 99 + 21, 90}), 82);
    EXPECT_GT(image.count({99 + 7, 60, 99 + 13, 90}, isblack), 0) << "e acute";
    EXPECT_GT(image.count({99 + 14, 60, 99 + 20, 90}, isblack), 0) << "euro sign";
}

// FreeType's rows run top-down and GL's bottom-up, both with the leftmost pixel in the
// highest bit: a T keeps its bar on top, an L its stem on the left and its foot below.
TEST_F(TextTest, GlyphsStandUprightAndUnmirrored)
{
    glDrawText(100, 50, "%s", "T");
    glDrawText(200, 50, "%s", "L");
    const frameimage image = readframe();
    const box t = {95, 60, 110, 90};
    const box l = {195, 60, 210, 90};
    const int ttop = image.highestink(t);
    const int tbottom = image.lowestink(t);
    EXPECT_EQ(tbottom, 82);
    // The bar makes the top row wide and the stem makes the bottom row narrow. An upside-down T
    // would fail both checks.
    EXPECT_GE(image.count({t.left, ttop, t.right, ttop}, isblack), 5);
    EXPECT_LE(image.count({t.left, tbottom, t.right, tbottom}, isblack), 2);
    const int ltop = image.highestink(l);
    const int lbottom = image.lowestink(l);
    const int lleft = image.leftmostink(l);
    EXPECT_EQ(lbottom, 82);
    EXPECT_GE(lbottom - ltop, 6) << "a capital's height";
    EXPECT_GE(image.count({l.left, lbottom, l.right, lbottom}, isblack), 4);
    // The stem must be unbroken: its column holds as many black pixels as the letter has rows,
    // both ends counted.
    EXPECT_EQ(image.count({lleft, ltop, lleft, lbottom}, isblack), lbottom - ltop + 1);
    // Starting two columns in allows for a stem two pixels wide. The area right of it and above
    // the foot must be empty, which a mirrored L would not satisfy.
    EXPECT_EQ(image.count({lleft + 2, ltop, l.right, lbottom - 1}, isblack), 0);
}

TEST_F(TextTest, CachedGlyphsDrawTheSamePixelsAsTheDisplayLists)
{
    std::string codes;
    // Code 0 is left out because it would end the C string, and 255 because it draws nothing.
    for (int code = 1; code <= 254; ++code)
        codes += static_cast<char>(code);
    auto drawall = [&](auto drawline) {
        cleartowhite();
        // The 254 codes go out as lines of 100, 100 and 54 at y = 100, 120 and 140. Each line
        // stays under the 255 character limit, and 100 glyphs of 7 pixels fit the 1024 pixel width
        // from x = 20.
        for (std::size_t start = 0, row = 0; start < codes.size(); start += 100, ++row)
            drawline(20, 100 + 20 * static_cast<int>(row), codes.substr(start, 100));
        return readframe();
    };
    const frameimage direct =
        drawall([](int x, int y, const std::string& text) { glDrawText(x, y, "%s", text.c_str()); });
    const frameimage lists = drawall(drawfromlists);
    // Two blank frames would also be equal, so this first makes sure that plenty of ink was drawn.
    EXPECT_GT(direct.count({0, 0, 1023, 767}, isblack), 2000);
    EXPECT_TRUE(direct.rgb == lists.rgb);
}

TEST_F(TextTest, WithoutAFontSaysSoOnceAndDrawsNoText)
{
    const std::string config = testing::TempDir() + "text_test_nofonts.conf";
    std::FILE* file = std::fopen(config.c_str(), "w");
    // A failure here leaves the test before the environment or the shared font has been touched.
    ASSERT_NE(file, nullptr);
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
    std::fclose(file);
    // The configuration lists no font directories, so a font created while the variable is set
    // finds nothing. The old font is destroyed first, and the file must stay in place until the
    // creation is over.
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    DestroyFont();
    testing::internal::CaptureStderr();
    g_FontListID = static_cast<unsigned int>(CreateOpenGLFont("Lucida Console", 11));
    const std::string said = testing::internal::GetCapturedStderr();
    unsetenv("FONTCONFIG_FILE");
    std::remove(config.c_str());

    glDrawText(100, 50, "%s", "no text without a font");
    const bool blank = readframe().lowestink({0, 0, 1023, 767}) == -1;
    DestroyFont();
    // The font is shared by the whole process, so it is created again for later tests once the
    // variable is gone. The message and the blank frame were saved beforehand and are judged
    // afterwards.
    g_FontListID = static_cast<unsigned int>(CreateOpenGLFont("Lucida Console", 11));

    EXPECT_EQ(said, "formwright: no monospaced font found through fontconfig; text is not shown\n");
    EXPECT_TRUE(blank);
    glDrawText(100, 50, "%s", "text again");
    EXPECT_NE(readframe().lowestink({0, 0, 1023, 767}), -1);
}

}  // namespace
