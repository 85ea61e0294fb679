// What every chart of the tools shares: axes with round tick values, text that fits its
// room, and a drawing turned into PNG or SVG bytes by cairo.
#pragma once

#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// An axis from low to high with a tick every step, labelled with decimals digits.
struct chartaxis {
    double low = 0.0, high = 1.0, step = 0.1;
    int decimals = 1;
};

// A round step (1, 2 or 5 times a power of ten) giving at most about ticks ticks on span.
double roundstep(double span, int ticks);

// An axis holding low to high with a margin of a twentieth of the span on each side, its
// ends on round ticks; values within 0 to 1 keep it within 0 to 1 when unit is set, and
// values at or above 0 keep it at or above 0. A flat or empty span still gets an axis.
chartaxis fittedaxis(double low, double high, int ticks, bool unit);
// An axis from exactly low to high, with round ticks inside.
chartaxis fixedaxis(double low, double high, int ticks);

// The tick values of an axis in increasing order, low and high included when round.
template <typename Tick>
void eachtick(const chartaxis& axis, Tick tick)
{
    const long long first = static_cast<long long>(std::ceil(axis.low / axis.step - 1e-9));
    const long long last = static_cast<long long>(std::floor(axis.high / axis.step + 1e-9));
    for (long long k = first; k <= last; ++k)
        tick(k * axis.step);
}

// Text at x, y (its baseline) with alignx 0 left, 0.5 centred, 1 right.
void charttext(cairo_t* cr, double x, double y, const std::string& words, double alignx);
// The same in the given font size, made smaller when needed to fit within width.
void fittedtext(cairo_t* cr, double x, double y, const std::string& words, double alignx, double size, double width);

// One line of a text broken to fit, with its font size.
struct textline {
    std::string words;
    double size;
};
// words in the present font as lines within width: one line in size, or smaller down to
// smallest; below that, two lines broken at the blank nearest the middle, as large as fits.
std::vector<textline> fittedlines(cairo_t* cr, const std::string& words, double size, double smallest, double width);

// Draws with draw on a white page of width by height pixels and returns the PNG or SVG
// file's bytes; empty if cairo failed. The same drawing gives the same bytes.
std::string renderchart(int width, int height, bool svg, const std::function<void(cairo_t*)>& draw);

// Whether a file name asks for SVG: it ends in ".svg", in any case.
bool wantssvg(const std::string& path);
