// The chart is laid out in pixels: a title of two lines, the plotting area with a grid
// and labelled axes, and the legend to its right. One drawing serves both surfaces.
#include "tools/evolve/plot.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

struct area {
    double left, top, right, bottom;
};

struct curve {
    const char* label;
    double plotpoint::*value;
    double red, green, blue, width;
};

// Greens for fitness, red and blue for the angle and length fits, as in the window's diagram.
constexpr curve curves[] = {
    {"best fitness", &plotpoint::best, 0.0, 0.40, 0.0, 2.0},
    {"fitness, rank 251", &plotpoint::ranked, 0.25, 0.80, 0.25, 1.5},
    {"mean fitness", &plotpoint::mean, 0.35, 0.35, 0.35, 1.5},
    {"angle fit, rank 251", &plotpoint::anglefit, 0.85, 0.10, 0.10, 1.0},
    {"length fit, rank 251", &plotpoint::lengthfit, 0.10, 0.25, 0.90, 1.0},
};

constexpr double legendwidth = 190.0;

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Generation numbers of the first and last points, apart by at least one.
void generationrange(const plotseries& series, double& first, double& last)
{
    first = series.any ? series.points.front().generation : 0.0;
    last = series.any ? series.last.generation : 1.0;
    if (last <= first)
        last = first + 1.0;
}

// A step of 1, 2 or 5 times a power of ten giving at most about eight ticks, at least 1.
double tickstep(double span)
{
    const double raw = std::max(span / 8.0, 1.0);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * magnitude >= raw)
            return factor * magnitude;
    return 10.0 * magnitude;
}

void text(cairo_t* cr, double x, double y, const char* words, double alignx)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, words, &extents);
    cairo_move_to(cr, x - alignx * extents.x_advance, y);
    cairo_show_text(cr, words);
}

void drawtitle(cairo_t* cr, const plotpage& page)
{
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    text(cr, page.width / 2.0, 32, page.title.c_str(), 0.5);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    text(cr, page.width / 2.0, 54, page.subtitle.c_str(), 0.5);
}

void drawgrid(cairo_t* cr, const area& box, double first, double last)
{
    char label[32];
    cairo_set_font_size(cr, 12);
    cairo_set_line_width(cr, 1.0);
    for (int k = 0; k <= 10; ++k) {
        const double y = box.bottom - k / 10.0 * (box.bottom - box.top);
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, box.left, y);
        cairo_line_to(cr, box.right, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        std::snprintf(label, sizeof label, "%.1f", k / 10.0);
        text(cr, box.left - 8, y + 4, label, 1.0);
    }
    const double step = tickstep(last - first);
    for (double g = std::ceil(first / step) * step; g <= last; g += step) {
        const double x = box.left + (g - first) / (last - first) * (box.right - box.left);
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, x, box.top);
        cairo_line_to(cr, x, box.bottom);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        std::snprintf(label, sizeof label, "%.0f", g);
        text(cr, x, box.bottom + 18, label, 0.5);
    }
}

void drawaxes(cairo_t* cr, const area& box)
{
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, box.left, box.top);
    cairo_line_to(cr, box.left, box.bottom);
    cairo_line_to(cr, box.right, box.bottom);
    cairo_stroke(cr);
    cairo_set_font_size(cr, 14);
    text(cr, (box.left + box.right) / 2.0, box.bottom + 42, "generation", 0.5);
    cairo_save(cr);
    cairo_translate(cr, box.left - 48, (box.top + box.bottom) / 2.0);
    cairo_rotate(cr, -M_PI / 2.0);
    text(cr, 0, 0, "fit value (0 to 1)", 0.5);
    cairo_restore(cr);
}

// A value that is not finite breaks the line rather than bending it off the chart.
void drawcurve(cairo_t* cr, const area& box, const plotseries& series, const curve& c, double first, double last)
{
    const auto point = [&](const plotpoint& p, bool& pending) {
        const double value = p.*c.value;
        if (!std::isfinite(value)) {
            pending = false;
            return;
        }
        const double x = box.left + (p.generation - first) / (last - first) * (box.right - box.left);
        const double y = box.bottom - value * (box.bottom - box.top);
        if (pending)
            cairo_line_to(cr, x, y);
        else
            cairo_move_to(cr, x, y);
        pending = true;
    };
    bool pending = false;
    for (const plotpoint& p : series.points)
        point(p, pending);
    if (series.any && series.last.generation > series.points.back().generation)
        point(series.last, pending);
    cairo_set_source_rgb(cr, c.red, c.green, c.blue);
    cairo_set_line_width(cr, c.width);
    cairo_stroke(cr);
}

void drawlegend(cairo_t* cr, const area& box)
{
    cairo_set_font_size(cr, 13);
    double y = box.top + 10;
    for (const curve& c : curves) {
        cairo_set_source_rgb(cr, c.red, c.green, c.blue);
        cairo_set_line_width(cr, c.width + 1.0);
        cairo_move_to(cr, box.right + 20, y);
        cairo_line_to(cr, box.right + 50, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        text(cr, box.right + 58, y + 4, c.label, 0.0);
        y += 22;
    }
}

void drawchart(cairo_t* cr, const plotseries& series, const plotpage& page)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const area box{80.0, 80.0, page.width - legendwidth, page.height - 60.0};
    double first = 0, last = 1;
    generationrange(series, first, last);
    drawtitle(cr, page);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    drawgrid(cr, box, first, last);
    cairo_save(cr);
    cairo_rectangle(cr, box.left, box.top - 2, box.right - box.left, box.bottom - box.top + 4);
    cairo_clip(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const curve& c : curves)
        drawcurve(cr, box, series, c, first, last);
    cairo_restore(cr);
    drawaxes(cr, box);
    drawlegend(cr, box);
}

// Both surfaces draw the same; PNG bytes come out once drawn, SVG bytes as it is finished.
// Out is empty if anything failed.
void render(cairo_surface_t* surface, const plotseries& series, const plotpage& page, std::string& out)
{
    cairo_t* cr = cairo_create(surface);
    drawchart(cr, series, page);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (drawn && !page.svg && cairo_surface_write_to_png_stream(surface, append, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    cairo_surface_finish(surface);
    if (!drawn || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        out.clear();
    cairo_surface_destroy(surface);
}

}  // namespace

bool wantssvg(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string end = path.substr(path.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
    return end == ".svg";
}

std::string drawplot(const plotseries& series, const plotpage& page)
{
    std::string out;
    if (page.svg) {
        cairo_surface_t* surface = cairo_svg_surface_create_for_stream(append, &out, page.width, page.height);
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
        render(surface, series, page, out);
    } else {
        render(cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.width, page.height), series, page, out);
    }
    return out;
}
