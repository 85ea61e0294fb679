// Ticks are chosen from the data's span alone, so the same data always gives the same
// axis; cairo's SVG surface numbers its elements in drawing order, so its bytes repeat too.
#include "tools/evolve/chart.h"

#include <cairo-svg.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Negating the floor of the step's base-ten logarithm gives the digits its labels need: 0.05 gives
// 2, and 20 gives -1, raised to 0. The 1e-9 absorbs rounding just below a whole logarithm; step
// must be above 0.
int decimalsof(double step)
{
    return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Both surfaces draw the same; PNG bytes come out once drawn, SVG bytes as it is finished.
void render(cairo_surface_t* surface, bool svg, const std::function<void(cairo_t*)>& draw, std::string& out)
{
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    draw(cr);
    // An error inside draw stays in the context's status, which has to be read before the context
    // is destroyed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (drawn && !svg && cairo_surface_write_to_png_stream(surface, append, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    // Finishing an SVG surface sends its remaining bytes through append, so the status is read
    // only afterwards, to catch a failed write.
    cairo_surface_finish(surface);
    if (!drawn || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        out.clear();
    cairo_surface_destroy(surface);
}

// The font size at which words take width at most, no larger than size.
double sizetofit(cairo_t* cr, const std::string& words, double size, double width)
{
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, words.c_str(), &extents);
    // The 0.98 leaves room because text width does not scale exactly with font size: size 20 with
    // an advance of 200 in a width of 100 becomes 9.8. The context keeps the unscaled size, so
    // fittedtext sets the result itself.
    return extents.x_advance > width && width > 0.0 ? 0.98 * size * width / extents.x_advance : size;
}

}  // namespace

double roundstep(double span, int ticks)
{
    const double raw = span > 0.0 ? span / std::max(ticks, 1) : 1.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // A span of 7 with 5 ticks gives raw 1.4 and magnitude 1, so the step is 2; a raw of 7 passes
    // all three factors and gives 10. The tolerance keeps rounding error from skipping a factor
    // that fits exactly.
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * magnitude >= raw * (1.0 - 1e-9))
            return factor * magnitude;
    return 10.0 * magnitude;
}

chartaxis fittedaxis(double low, double high, int ticks, bool unit)
{
    // Written as a negation so that NaN ends, as well as reversed ones, fall back to 0 to 1.
    if (!(low <= high)) {
        low = 0.0;
        high = 1.0;
    }
    const double span = high > low ? high - low : high != 0.0 ? std::fabs(high) * 0.1 : 1.0;
    chartaxis axis;
    // The 1.1 covers both margins. For 0.2 to 0.9 with 5 ticks, 0.77 / 5 rounds up to a step of
    // 0.2, and the widened ends 0.165 and 0.935 move out to 0 and 1.
    axis.step = roundstep(1.1 * span, ticks);
    axis.low = std::floor((low - 0.05 * span) / axis.step) * axis.step;
    axis.high = std::ceil((high + 0.05 * span) / axis.step) * axis.step;
    if (low >= 0.0)
        axis.low = std::max(axis.low, 0.0);
    if (unit && low >= 0.0 && high <= 1.0)
        axis.high = std::min(axis.high, 1.0);
    axis.decimals = decimalsof(axis.step);
    return axis;
}

chartaxis fixedaxis(double low, double high, int ticks)
{
    chartaxis axis;
    axis.low = low;
    axis.high = high;
    axis.step = roundstep(high - low, ticks);
    axis.decimals = decimalsof(axis.step);
    return axis;
}

void charttext(cairo_t* cr, double x, double y, const std::string& words, double alignx)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, words.c_str(), &extents);
    cairo_move_to(cr, x - alignx * extents.x_advance, y);
    cairo_show_text(cr, words.c_str());
}

void fittedtext(cairo_t* cr, double x, double y, const std::string& words, double alignx, double size, double width)
{
    cairo_set_font_size(cr, sizetofit(cr, words, size, width));
    charttext(cr, x, y, words, alignx);
}

std::vector<textline> fittedlines(cairo_t* cr, const std::string& words, double size, double smallest, double width)
{
    const double one = sizetofit(cr, words, size, width);
    std::size_t cut = std::string::npos;
    // Doubling the position compares it with the length without halving: in 14 characters with
    // blanks at 4 and 8, the distances are 6 and 2, so 8 wins. A tie keeps the earlier blank.
    for (std::size_t at = words.find(' '); at != std::string::npos; at = words.find(' ', at + 1))
        if (cut == std::string::npos || std::abs(2.0 * at - words.size()) < std::abs(2.0 * cut - words.size()))
            cut = at;
    if (one >= smallest || cut == std::string::npos)
        return {{words, one}};
    const std::string first = words.substr(0, cut), second = words.substr(cut + 1);
    // Both lines take the smaller of their two sizes, so they match; this may still be below
    // smallest.
    const double both = std::min(sizetofit(cr, first, size, width), sizetofit(cr, second, size, width));
    return {{first, both}, {second, both}};
}

std::string renderchart(int width, int height, bool svg, const std::function<void(cairo_t*)>& draw)
{
    std::string out;
    if (svg) {
        cairo_surface_t* surface = cairo_svg_surface_create_for_stream(append, &out, width, height);
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
        render(surface, true, draw, out);
    } else {
        render(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), false, draw, out);
    }
    return out;
}

bool wantssvg(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string end = path.substr(path.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
    return end == ".svg";
}
