// The chart is laid out in pixels scaled to the page: a title of two lines, the fit values'
// panel, the diversity's panel below it sharing its generations, and the legend to their
// right (below them on a narrow page). One drawing serves both surfaces.
#include "tools/evolve/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/evolve/chart.h"

namespace {

struct area {
    double left, top, right, bottom;
};

struct curve {
    const char* label;
    double historyrow::*value;
    double red, green, blue, width;
};

// Greens for fitness, red and blue for the angle and length fits, as in the window's diagram.
constexpr curve fitcurves[] = {
    {"best fitness", &historyrow::best, 0.0, 0.40, 0.0, 2.0},
    {"fitness, rank 251", &historyrow::ranked, 0.25, 0.80, 0.25, 1.5},
    {"mean fitness", &historyrow::mean, 0.35, 0.35, 0.35, 1.5},
    {"angle fit, rank 251", &historyrow::anglefit, 0.85, 0.10, 0.10, 1.0},
    {"length fit, rank 251", &historyrow::lengthfit, 0.10, 0.25, 0.90, 1.0},
};
constexpr curve diversitycurve = {"gene diversity", &historyrow::diversity, 0.60, 0.20, 0.65, 1.5};
constexpr int legendrows = 6;

// Pixel sizes are those of the 1200x800 page, scaled down on smaller pages.
struct layout {
    double scale;
    std::vector<textline> title, subtitle;
    area fits, diversity;
    bool legendright;
};

// The title's lines from the top down: each line's baseline below the one before.
template <typename Each>
double eachtitleline(const layout& l, Each each)
{
    double y = 14.0 * l.scale;
    for (const auto* lines : {&l.title, &l.subtitle}) {
        for (const textline& line : *lines) {
            y += line.size;
            each(line, y, lines == &l.title);
            y += 0.3 * line.size;
        }
        y += 4.0 * l.scale;
    }
    return y;
}

// The title fits the page's width: smaller first, then on two lines.
layout layoutof(cairo_t* cr, const plotpage& page)
{
    layout l;
    l.scale = std::clamp(std::min(page.width / 800.0, page.height / 520.0), 0.4, 1.0);
    const double s = l.scale;
    const double room = page.width - 16.0 * s;
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    l.title = fittedlines(cr, page.title, 18.0 * s, 8.0, room);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    l.subtitle = fittedlines(cr, page.subtitle, 13.0 * s, 7.0, room);
    l.legendright = page.width >= 600;
    const double right = l.legendright ? page.width - 190.0 * s : page.width - 20.0 * s;
    const double below = l.legendright ? 0.0 : (legendrows + 1) / 2 * 20.0 * s + 10.0 * s;
    const double top = eachtitleline(l, [](const textline&, double, bool) {}) + 18.0 * s;
    const double bottom = page.height - 60.0 * s - below;
    const double gap = 20.0 * s, lower = 0.2 * (bottom - top);
    l.fits = {80.0 * s, top, right, bottom - lower - gap};
    l.diversity = {80.0 * s, bottom - lower, right, bottom};
    return l;
}

// The generations drawn: the asked stretch, or the series' first to last, apart by at least one.
void generationrange(const historyseries& series, const plotpage& page, double& first, double& last)
{
    first = page.from ? *page.from : series.any ? series.rows.front().generation : 0.0;
    last = page.to ? *page.to : series.any ? series.last.generation : first + 1.0;
    if (last <= first)
        last = first + 1.0;
}

// The lowest and highest finite values of the curves within the generations drawn.
template <std::size_t n>
void valuerange(const historyseries& series, const curve (&curves)[n], double first, double last, double& low,
                double& high)
{
    low = INFINITY;
    high = -INFINITY;
    eachrow(series, [&](const historyrow& p) {
        if (p.generation < first || p.generation > last)
            return;
        for (const curve& c : curves)
            if (std::isfinite(p.*c.value)) {
                low = std::min(low, p.*c.value);
                high = std::max(high, p.*c.value);
            }
    });
}

void drawtitle(cairo_t* cr, const layout& l, const plotpage& page)
{
    cairo_set_source_rgb(cr, 0, 0, 0);
    eachtitleline(l, [&](const textline& line, double y, bool bold) {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, line.size);
        charttext(cr, page.width / 2.0, y, line.words, 0.5);
    });
}

// A panel's value axis: linear, or over the values' logarithms (of ten).
struct scale {
    chartaxis axis;
    bool logarithmic = false;
};

// Diversity falls by orders of magnitude in the first generations of a randomized run and
// then moves within one: drawn on a logarithmic axis when its values span more than 20 to 1.
scale diversityscale(double low, double high)
{
    scale result;
    if (low > 0.0 && high > 20.0 * low) {
        result.logarithmic = true;
        result.axis.low = std::floor(std::log10(low));
        result.axis.high = std::ceil(std::log10(high));
        result.axis.step = std::max(1.0, std::ceil(roundstep(result.axis.high - result.axis.low, 4)));
        return result;
    }
    result.axis = fittedaxis(low, high, 3, false);
    return result;
}

double ypixel(const area& box, const scale& y, double value)
{
    const chartaxis& axis = y.axis;
    return box.bottom - (value - axis.low) / (axis.high - axis.low) * (box.bottom - box.top);
}

// Where a value is drawn on the axis: not a number where a logarithm has none.
double scaled(const scale& y, double value)
{
    if (!y.logarithmic)
        return value;
    return value > 0.0 ? std::log10(value) : NAN;
}

double xpixel(const area& box, double first, double last, double generation)
{
    return box.left + (generation - first) / (last - first) * (box.right - box.left);
}

void gridline(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
}

// The horizontal lines and labels of the value axis, the vertical ones of the generations,
// labelled only when labelled is set.
void drawgrid(cairo_t* cr, const area& box, const scale& scale, double first, double last, double s, bool labelled)
{
    char label[40];
    cairo_set_font_size(cr, 12 * s);
    cairo_set_line_width(cr, 1.0);
    eachtick(scale.axis, [&](double value) {
        const double y = ypixel(box, scale, value);
        gridline(cr, box.left, y, box.right, y);
        if (scale.logarithmic)
            std::snprintf(label, sizeof label, "%g", std::pow(10.0, value));
        else
            std::snprintf(label, sizeof label, "%.*f", scale.axis.decimals, value + 0.0);
        charttext(cr, box.left - 8 * s, y + 4 * s, label, 1.0);
    });
    const int ticks = std::max(2, static_cast<int>((box.right - box.left) / (110 * s)));
    const double step = std::max(roundstep(last - first, ticks), 1.0);
    for (double g = std::ceil(first / step) * step; g <= last; g += step) {
        const double x = xpixel(box, first, last, g);
        gridline(cr, x, box.top, x, box.bottom);
        std::snprintf(label, sizeof label, "%.0f", g);
        if (labelled)
            charttext(cr, x, box.bottom + 18 * s, label, 0.5);
    }
}

void drawaxes(cairo_t* cr, const area& box, const char* name, double s)
{
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, box.left, box.top);
    cairo_line_to(cr, box.left, box.bottom);
    cairo_line_to(cr, box.right, box.bottom);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, box.left - 54 * s, (box.top + box.bottom) / 2.0);
    cairo_rotate(cr, -M_PI / 2.0);
    fittedtext(cr, 0, 0, name, 0.5, 14 * s, box.bottom - box.top + 20 * s);
    cairo_restore(cr);
}

// A value that is not finite breaks the line rather than bending it off the chart.
void drawcurve(cairo_t* cr, const area& box, const scale& scale, const historyseries& series, const curve& c,
               double first, double last)
{
    bool pending = false;
    eachrow(series, [&](const historyrow& p) {
        const double value = scaled(scale, p.*c.value);
        if (!std::isfinite(value)) {
            pending = false;
            return;
        }
        const double x = xpixel(box, first, last, p.generation), y = ypixel(box, scale, value);
        if (pending)
            cairo_line_to(cr, x, y);
        else
            cairo_move_to(cr, x, y);
        pending = true;
    });
    cairo_set_source_rgb(cr, c.red, c.green, c.blue);
    cairo_set_line_width(cr, c.width);
    cairo_stroke(cr);
}

template <std::size_t n>
void drawpanel(cairo_t* cr, const area& box, const scale& scale, const historyseries& series, const curve (&curves)[n],
               double first, double last)
{
    cairo_save(cr);
    cairo_rectangle(cr, box.left, box.top - 2, box.right - box.left, box.bottom - box.top + 4);
    cairo_clip(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const curve& c : curves)
        drawcurve(cr, box, scale, series, c, first, last);
    cairo_restore(cr);
}

void drawlegend(cairo_t* cr, const layout& l, const plotpage& page)
{
    const double s = l.scale;
    cairo_set_font_size(cr, 13 * s);
    const auto entry = [&](const curve& c, int k) {
        const double x =
            l.legendright ? l.fits.right + 20 * s : l.fits.left + (k % 2) * (l.fits.right - l.fits.left) / 2;
        const double y = l.legendright ? l.fits.top + 10 * s + 22 * s * k
                                       : page.height - (legendrows + 1) / 2 * 20.0 * s + 20 * s * (k / 2);
        cairo_set_source_rgb(cr, c.red, c.green, c.blue);
        cairo_set_line_width(cr, c.width + 1.0);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 30 * s, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        charttext(cr, x + 38 * s, y + 4 * s, c.label, 0.0);
    };
    int k = 0;
    for (const curve& c : fitcurves)
        entry(c, k++);
    entry(diversitycurve, k);
}

void drawchart(cairo_t* cr, const historyseries& series, const plotpage& page)
{
    const layout l = layoutof(cr, page);
    const double s = l.scale;
    double first = 0, last = 1;
    generationrange(series, page, first, last);
    double low, high;
    valuerange(series, fitcurves, first, last, low, high);
    const int ticks = std::max(2, static_cast<int>((l.fits.bottom - l.fits.top) / (45 * s)));
    scale fits;
    fits.axis = page.range ? fixedaxis(page.range->low, page.range->high, 10) : fittedaxis(low, high, ticks, true);
    const curve diversity[] = {diversitycurve};
    valuerange(series, diversity, first, last, low, high);
    const scale spread = diversityscale(low, high);

    drawtitle(cr, l, page);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    drawgrid(cr, l.fits, fits, first, last, s, false);
    drawgrid(cr, l.diversity, spread, first, last, s, true);
    drawpanel(cr, l.fits, fits, series, fitcurves, first, last);
    drawpanel(cr, l.diversity, spread, series, diversity, first, last);
    drawaxes(cr, l.fits, "fit value", s);
    drawaxes(cr, l.diversity, "diversity", s);
    cairo_set_font_size(cr, 14 * s);
    charttext(cr, (l.diversity.left + l.diversity.right) / 2.0, l.diversity.bottom + 42 * s, "generation", 0.5);
    drawlegend(cr, l, page);
}

}  // namespace

std::string drawplot(const historyseries& series, const plotpage& page)
{
    return renderchart(page.width, page.height, page.svg, [&](cairo_t* cr) { drawchart(cr, series, page); });
}
