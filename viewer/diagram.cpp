// The chart of the history ring along the bottom of the window: axes and three curves in
// the camera's plane z = 0, and six labels in pixels.
#include "viewer/diagram.h"

#include "engine/generation.h"
#include "geometry/settings.h"
#include "viewer/text.h"

#include "viewer/opengl.h"

namespace {

constexpr double originx = -13.5;
constexpr double originy = -10.0;
constexpr double axiswidth = 26.5;
constexpr double axisheight = 3.0;
constexpr double xstep = axiswidth / glength;
constexpr double valuescale = 3.0;
constexpr double valueoffset = -10.0;
constexpr double secondxline = 0.02;  // below the x axis, thickening it
constexpr double secondyline = 0.01;  // left of the y axis

void drawaxes()
{
    glBegin(GL_LINES);
    glColor4f(0, 0, 0, 1);
    glVertex2d(originx, originy);
    glVertex2d(originx + axiswidth, originy);
    glVertex2d(originx, originy - secondxline);
    glVertex2d(originx + axiswidth, originy - secondxline);
    glVertex2d(originx, originy);
    glVertex2d(originx, originy + axisheight);
    glVertex2d(originx - secondyline, originy);
    glVertex2d(originx - secondyline, originy + axisheight);
    glEnd();
}

// The ring in storage order, not unrolled into time order: the curve starts at entry 0.
void drawcurve(const run& r, int value, float red, float green, float blue)
{
    glBegin(GL_LINE_STRIP);
    glColor4f(red, green, blue, 1);
    for (int i = 0; i < glength; ++i)
        glVertex2d(originx + i * xstep, valueoffset + valuescale * r.graph[i][value]);
    glEnd();
}

void drawlabel(int x, int y, const char* text, float red, float green, float blue)
{
    glColor4f(red, green, blue, 1);
    glDrawText(x, y, "%s", text);
}

}  // namespace

void drawdiagram(const run& r)
{
    if (r.settings.diagram) {
        drawaxes();
        drawcurve(r, 0, 0, 1, 0);
        drawcurve(r, 1, 1, 0, 0);
        drawcurve(r, 2, 0, 0, 1);
    }
    drawlabel(870, 700, "generations", 0, 0, 0);
    drawlabel(30, 592, "100%", 0, 0, 0);
    drawlabel(30, 680, "  0%", 0, 0, 0);
    drawlabel(60, 700, "fitness", 0, 1, 0);
    drawlabel(120, 700, "angle fitness", 1, 0, 0);
    drawlabel(220, 700, "length fitness", 0, 0, 1);
}
