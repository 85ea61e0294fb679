// The shared window and pixel reading of the text, panel and diagram tests.
#include "tests/text_gl.h"

#include "viewer/opengl.h"

#include <cstdio>
#include <cstdlib>

#include "engine/fitness.h"
#include "engine/generation.h"
#include "engine/random.h"
#include "geometry/settings.h"
#include "geometry/shapes.h"
#include "viewer/diagram.h"
#include "viewer/glcontext.h"
#include "viewer/keys.h"
#include "viewer/panels.h"
#include "viewer/platform.h"
#include "viewer/screen.h"

// The static flag outlives a single suite, so the window is opened once per process however many
// suites share this fixture. If the desktop cannot be read, the window cannot open or the screen
// has another size, the process exits with status 1 instead of letting tests run without a usable
// context.
void ViewerTest::SetUpTestSuite()
{
    static bool opened = false;
    if (opened) return;
    if (!readdesktop(screen) || !openwindow(screen, false)) {
        std::fprintf(stderr, "text tests: %s\n", platformerror());
        std::exit(1);
    }
    // The probes count pixels of a 1024 x 768 frame, the test server's screen.
    if (screen.right != 1024 || screen.bottom != 768) {
        std::fprintf(stderr, "text tests: the screen is %d x %d, not 1024 x 768\n", screen.right, screen.bottom);
        std::exit(1);
    }
    EnableOpenGL();
    opened = true;
}

void ViewerTest::SetUp()
{
    resetsettings();
    resetengine();
    initnormals();
    seedrandom(12345);
    setevalthreads(1);
}

// Nothing here swaps buffers, so the picture stays in the back buffer, where readframe looks for
// it.
void drawoverlay()
{
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    movelight();
    drawinstructions();
    drawpanels();
    drawdiagram();
    glFinish();
}

void presskeys(const std::string& keys)
{
    for (char key : keys) WndProc({messagekind::keydown, key});
}

colour frameimage::at(int column, int row) const
{
    // glReadPixels stores the bottom row first, so row 0 at the top is the last one stored. In a
    // 1024 x 768 frame, column 2 of row 0 starts at byte (767 * 1024 + 2) * 3 = 2356230.
    const std::size_t i = (static_cast<std::size_t>(height - 1 - row) * width + column) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool frameimage::black(int column, int row) const { return isblack(at(column, row)); }
bool frameimage::white(int column, int row) const { return iswhite(at(column, row)); }

// Both edges of the box are included. A pixel that is not white counts as ink, even if it is not
// black, and -1 means the box is blank.
int frameimage::lowestink(box area) const
{
    for (int row = area.bottom; row >= area.top; --row)
        for (int column = area.left; column <= area.right; ++column)
            if (!white(column, row)) return row;
    return -1;
}

int frameimage::highestink(box area) const
{
    for (int row = area.top; row <= area.bottom; ++row)
        for (int column = area.left; column <= area.right; ++column)
            if (!white(column, row)) return row;
    return -1;
}

int frameimage::leftmostink(box area) const
{
    for (int column = area.left; column <= area.right; ++column)
        for (int row = area.top; row <= area.bottom; ++row)
            if (!white(column, row)) return column;
    return -1;
}

int frameimage::rightmostink(box area) const
{
    for (int column = area.right; column >= area.left; --column)
        for (int row = area.top; row <= area.bottom; ++row)
            if (!white(column, row)) return column;
    return -1;
}

frameimage readframe()
{
    frameimage image;
    image.width = screen.right;
    image.height = screen.bottom;
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    // Rows must be packed without padding, because at() assumes width * 3 bytes per row. The
    // default alignment of 4, put back afterwards, would pad rows whose byte length is not a
    // multiple of 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return image;
}
