// The frame's fixed order. The frame on screen shows the population as it stood before
// the generation that follows it.
#include "viewer/frame.h"

#include "viewer/opengl.h"

#include "engine/autoteam.h"
#include "engine/generation.h"
#include "geometry/settings.h"
#include "viewer/diagram.h"
#include "viewer/glcontext.h"
#include "viewer/panels.h"
#include "viewer/platform.h"
#include "viewer/scene.h"

void drawframe()
{
    renderframe();
    swapbuffers();
}

void renderframe()
{
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    // Without the colour clear, earlier frames stay and leave trails.
    glClear(cleanup ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    movelight();
    drawinstructions();
    drawpanels();
    drawdiagram();
    drawscene();
    glFlush();
}

void endframe(int generations)
{
    for (int i = 0; animation && i < generations && !interruptstatus(); ++i)
        nextgeneration();
    if (generations > 1)
        keepautoteam();
    updatetext();
}

void updatetext() {}
