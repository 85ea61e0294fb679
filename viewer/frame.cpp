// The frame's fixed order. The frame on screen shows the population as it stood before
// the generation that follows it.
#include "viewer/frame.h"

#include "viewer/opengl.h"

#include <chrono>

#include "engine/generation.h"
#include "formats/generationrow.h"
#include "geometry/settings.h"
#include "runtime/startteam.h"
#include "viewer/diagram.h"
#include "viewer/glcontext.h"
#include "viewer/panels.h"
#include "viewer/platform.h"
#include "viewer/scene.h"

void drawframe(run& r)
{
    renderframe(r);
    swapbuffers();
}

void renderframe(run& r)
{
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    // Without the colour clear, earlier frames stay and leave trails.
    glClear(r.settings.cleanup ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    movelight(r.settings.rotz);
    drawinstructions(r.settings);
    drawpanels(r);
    drawdiagram(r);
    drawscene(r);
    glFlush();
}

void endframe(run& r, int generations, std::chrono::microseconds allowed, historyseries* series)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; r.settings.animation && i < generations && !interruptstatus(); ++i) {
        if (i > 0 && std::chrono::steady_clock::now() - start >= allowed)
            break;
        breed(r, series);
    }
    keepteam(*r.crew);
    updatetext();
}

void breed(run& r, historyseries* series)
{
    nextgeneration(r);
    if (series)
        keepgeneration(*series, r);
}

void updatetext() {}
