// One hidden window with the program's GL context for the whole test program, and the
// return to the start-up state before every test. The window is not reopened per suite:
// an X server resets when its last client leaves, and turns away a client that arrives
// during the reset.
#include "tests/viewer_gl.h"

#include <cstdio>
#include <cstdlib>

#include "engine/fitness.h"
#include "engine/restart.h"
#include "runtime/team.h"
#include "viewer/diagram.h"
#include "viewer/glcontext.h"
#include "viewer/keys.h"
#include "viewer/panels.h"
#include "viewer/platform.h"
#include "viewer/screen.h"

namespace {

class GLWindow : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!readdesktop(screen) || !openwindow(screen, false)) {
            std::fprintf(stderr, "no GL window: %s\n", platformerror());
            std::exit(1);
        }
        // The pixel probes count pixels of a 1024 x 768 frame, the test server's screen.
        if (screen.right != 1024 || screen.bottom != 768) {
            std::fprintf(stderr, "GL tests: the screen is %d x %d, not 1024 x 768\n", screen.right, screen.bottom);
            std::exit(1);
        }
        EnableOpenGL();
    }

    void TearDown() override
    {
        DisableOpenGL();
        closewindow();
    }
};

const ::testing::Environment* const window = ::testing::AddGlobalTestEnvironment(new GLWindow);

}  // namespace

void ViewerGL::SetUp()
{
    restart(r, 12345);
    resizeteam(*r.crew, 1);
    setupglstate();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    windowmessage leftover;
    while (peekmessage(leftover)) {
    }
}

void drawoverlay(run& r)
{
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    movelight(r.settings.rotz);
    drawinstructions(r.settings);
    drawpanels(r);
    drawdiagram(r);
    glFinish();
}

void presskeys(run& r, const std::string& keys)
{
    for (char key : keys)
        WndProc(r, {messagekind::keydown, key});
}
