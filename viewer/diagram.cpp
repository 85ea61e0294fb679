// The chart of the history ring along the bottom of the window: axes and three curves in
// the camera's plane z = 0, and six labels in pixels, kept beside the axis ends they name.
#include "viewer/diagram.h"

#include <cmath>

#include "engine/generation.h"
#include "geometry/settings.h"
#include "viewer/glcontext.h"
#include "viewer/screen.h"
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

// Where a point of the plane z = 0 falls on a window of the given size, in pixels from
// its top-left corner.
struct pixelpoint {
    double x, y;
};

pixelpoint onwindow(double x, double y, int width, int height)
{
    constexpr double pi = 3.14159265358979323846;
    const double halfheight = cameradistance * std::tan(fieldofview / 2 * pi / 180);
    const double halfwidth = halfheight * width / height;
    return {(1 + x / halfwidth) / 2 * width, (1 - y / halfheight) / 2 * height};
}

// The labels' pixel places are those of a 1024 x 768 window. On another size each label
// moves with the axis end it stands by, so it keeps its distance from the axis; on 1024 x
// 768 the move is exactly zero.
struct anchor {
    double x, y;  // the axis end, in the plane z = 0
};

constexpr anchor xaxisend = {originx + axiswidth, originy};
constexpr anchor yaxistop = {originx, originy + axisheight};
constexpr anchor origin = {originx, originy};

void drawlabel(anchor by, int x, int y, const char* text, float red, float green, float blue)
{
    constexpr int referencewidth = 1024, referenceheight = 768;
    const pixelpoint here = onwindow(by.x, by.y, screen.right, screen.bottom);
    const pixelpoint reference = onwindow(by.x, by.y, referencewidth, referenceheight);
    glColor4f(red, green, blue, 1);
    glDrawText(x + static_cast<int>(std::lround(here.x - reference.x)),
               y + static_cast<int>(std::lround(here.y - reference.y)), "%s", text);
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
    drawlabel(xaxisend, 870, 700, "generations", 0, 0, 0);
    drawlabel(yaxistop, 30, 592, "100%", 0, 0, 0);
    drawlabel(origin, 30, 680, "  0%", 0, 0, 0);
    drawlabel(origin, 60, 700, "fitness", 0, 1, 0);
    drawlabel(origin, 120, 700, "angle fitness", 1, 0, 0);
    drawlabel(origin, 220, 700, "length fitness", 0, 0, 1);
}
