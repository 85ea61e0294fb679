// The overlay's text columns: the instruction list at the left on demand, and at the
// right the options, the three fit panels and the credits, re-formatted every frame.
#include "viewer/panels.h"

#include "engine/generation.h"
#include "engine/population.h"
#include "geometry/settings.h"
#include "viewer/screen.h"
#include "viewer/text.h"

#include "viewer/opengl.h"

#include <cstdarg>
#include <cstdio>

char buffer[256];

const char* const instructions[instructioncount] = {
    "[instructions]",
    "q - rotate x++",
    "w - rotate x--",
    "a - rotate y++",
    "s - rotate y--",
    "z - rotate z++",
    "x - rotate z--",
    "c - zoom++",
    "v - zoom--",
    "y - mutation++",
    "u - mutation--",
    "b - offset++",
    "n - offset--",
    "t - evolve",
    "r - randomize",
    "o - toggle evolution",
    "p - toggle rotation",
    "g - toggle crossover",
    "k - enable lights",
    "l - disable lights",
    "i - switch render mode",
    "d - dump data",
    "1 - show/hide source",
    "2 - show/hide target",
    "3 - show/hide best fit",
    "4 - show/hide offset hints",
    "5 - show/hide diagram",
    "6 - show/hide instructions",
};

namespace {

constexpr int firsty = -10;  // the running y grows by one step before each line
constexpr int linestep = 15;
constexpr int instructionx = 30;

// A fixed line holds no percent sign and is its own format; an empty one places the
// raster position and draws nothing, which makes a blank row.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#endif
void drawfixed(int x, int y, const char* line)
{
    glDrawText(x, y, line);
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// A value line goes through the shared buffer and is drawn as plain text, so a percent
// sign in it shows as it is.
#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
void drawvalue(int x, int y, const char* format, ...)
{
    va_list values;
    va_start(values, format);
    std::vsnprintf(buffer, sizeof buffer, format, values);
    va_end(values);
    glDrawText(x, y, "%s", buffer);
}

int drawfitpanel(int x, int y, const char* title, const chrome& individual)
{
    drawfixed(x, y += linestep, title);
    drawvalue(x, y += linestep, "generation:    %d", individual.generation);
    drawvalue(x, y += linestep, "fitness:       %.8f", individual.fitness * 100.0);
    drawvalue(x, y += linestep, "angle fit:     %.8f", individual.anglefit * 100.0);
    drawvalue(x, y += linestep, "length fit:    %.8f", individual.lengthfit * 100.0);
    return y;
}

}  // namespace

void drawinstructions(const settingvalues& s)
{
    if (!s.instruct)
        return;
    glColor4f(0, 0, 0, 1);
    int y = firsty;
    for (const char* line : instructions)
        drawfixed(instructionx, y += linestep, line);
}

void drawpanels(const run& r)
{
    const settingvalues& s = r.settings;
    glColor4f(0, 0, 0, 1);
    const int x = screen.right - 200;
    int y = firsty;
    drawfixed(x, y += linestep, "( options )");
    drawvalue(x, y += linestep, "iterations:    %d", r.iterations);
    drawvalue(x, y += linestep, "offset:        %.3f", s.length);
    drawvalue(x, y += linestep, "mutation:      %d%%", s.mutation);
    drawvalue(x, y += linestep, "angle factor:  %.3f", s.factor_angle);
    drawvalue(x, y += linestep, "length factor: %.3f", s.factor_length);
    drawvalue(x, y += linestep, "cross f(x):    %s", s.cross ? "swap" : "blend");
    drawvalue(x, y += linestep, "mutation f(x): %s", s.mutants ? "simple" : "depth");
    drawfixed(x, y += linestep, "");
    y = drawfitpanel(x, y, "( the fit )", rankedrecord(r, 0));
    drawfixed(x, y += linestep, "");
    y = drawfitpanel(x, y, "( mid fit )", rankedrecord(r, 500));
    drawfixed(x, y += linestep, "");
    y = drawfitpanel(x, y, "( mis fit )", rankedrecord(r, 999));
    y += linestep;  // one blank row, without a call, above the credits
    drawfixed(x, y += linestep, "formwright");
    drawfixed(x, y += linestep, "by the formwright team");
    drawfixed(x, y += linestep, "december 2026");
}
