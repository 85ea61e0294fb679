// What the command line's options change in the loop: generations run after each frame,
// and the viewport and projection that follow a resized window.
#include "viewer/opengl.h"

#include <cstring>
#include <vector>

#include "runtime/startteam.h"
#include "engine/generation.h"
#include "engine/population.h"
#include "engine/restart.h"
#include "geometry/settings.h"
#include "tests/viewer_gl.h"
#include "viewer/frame.h"
#include "viewer/glcontext.h"
#include "viewer/screen.h"

namespace {

using ViewerFrame = ViewerGL;

TEST_F(ViewerFrame, EndFrameRunsTheGenerationsAskedForOnlyWhileEvolutionIsOn)
{
    struct framecase {
        bool animation;
        int generations, expected;
    };
    const framecase cases[] = {{true, 1, 1}, {true, 7, 7}, {false, 7, 0}, {false, 1, 0}};
    for (const framecase& c : cases) {
        resetengine(r);
        r.settings.animation = c.animation;
        endframe(r, c.generations, std::chrono::hours(1));  // a count that no slow build cuts short
        EXPECT_EQ(r.iterations, c.expected) << "animation " << c.animation << ", " << c.generations << " per frame";
    }
}

// The largest count stops after about a frame's time; what ran equals as many single
// generations from the same start, on the team the program uses for it.
TEST_F(ViewerFrame, EndFrameStopsInTimeAndBreedsAsSingleGenerationsDo)
{
    const auto start = [this] {
        restart(r, 77);
        randgeneration(r);
    };
    start();
    startteam(defaultteam(), autoteam);
    r.settings.animation = true;
    endframe(r, 100000);
    endframe(r, 100000);
    const int ran = r.iterations;
    std::vector<chrome> timed(rankedrecords(r), rankedrecords(r) + population);
    std::vector<double> history(&r.graph[0][0], &r.graph[0][0] + glength * 3);

    startteam(defaultteam(), 1);
    start();
    for (int i = 0; i < ran; ++i)
        nextgeneration(r);
    r.settings.animation = false;

    EXPECT_GE(ran, 2);
    EXPECT_LT(ran, 2 * 100000);
    EXPECT_EQ(r.iterations, ran);
    EXPECT_EQ(std::vector<double>(&r.graph[0][0], &r.graph[0][0] + glength * 3), history);
    for (int k = 0; k < population; ++k) {
        ASSERT_EQ(rankedrecord(r, k).fitness, timed[k].fitness) << "record " << k << " after " << ran << " generations";
        ASSERT_EQ(std::memcmp(rankedrecord(r, k).genes, timed[k].genes, sizeof timed[k].genes), 0) << "record " << k;
    }
}

TEST_F(ViewerFrame, SetViewportFollowsTheScreenAndKeepsTheCamera)
{
    const screenrect saved = screen;
    GLdouble camera[16] = {};
    glGetDoublev(GL_MODELVIEW_MATRIX, camera);
    screen = {0, 0, 640, 320};
    setviewport();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble projection[16] = {}, after[16] = {};
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    screen = saved;
    setupglstate();

    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 320);
    // 60 degrees high at aspect 2: x is scaled half as much as y.
    EXPECT_NEAR(projection[0] * 2.0, projection[5], 1e-9);
    EXPECT_EQ(mode, GL_MODELVIEW);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[i], camera[i]) << "model-view element " << i;
}

}  // namespace
