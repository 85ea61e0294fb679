// Pixel sizes are those of the 1200x900 page, scaled down on smaller pages; the rows under
// the chart get smaller before the chart gives up more than half the page to them.
#include "tools/report/reportchart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/evolve/chart.h"

namespace {

// Draws the whole report page through one cairo context, from title to table. drawpage first
// settles the wording of the rows, because the shared settings become a subtitle whose height
// moves the chart, then computes the layout, and from the chart's box a frame that turns
// generations and fitness into pixels. Grid and curves share that frame, while the table takes its
// positions from the layout. A group is tied to its colour and its row name by its index alone, so
// every step must walk the groups in the same order.
struct colour {
    double red, green, blue;
};

// Colours told apart also by readers with a colour vision deficiency; they repeat after eight.
constexpr colour palette[] = {{0.00, 0.45, 0.70}, {0.84, 0.37, 0.00}, {0.00, 0.62, 0.45}, {0.80, 0.47, 0.65},
                              {0.90, 0.62, 0.00}, {0.34, 0.71, 0.91}, {0.00, 0.00, 0.00}, {0.60, 0.55, 0.10}};

// The index wraps at the palette's length, so group 8 looks like group 0.
colour colourof(std::size_t group)
{
    return palette[group % (sizeof palette / sizeof palette[0])];
}

// In pixels with y growing downwards, so top is the smaller number.
struct area {
    double left, top, right, bottom;
};

struct layout {
    // Factor for the fixed pixel sizes, from 0.4 to 1.
    double scale;
    std::vector<textline> title, subtitle;
    area chart;
    double rowsat, rowheight;  // the first table row's baseline, and the rows' spacing
};

// Columns of the table under the chart, as fractions of the page's width from the left.
struct column {
    const char* heading;
    double at;
    // 0.0 starts the text at its position, 1.0 ends it there. drawrow's widths count on the first
    // column being the only one that runs to the right.
    double align;
};
// The order must match the texts drawtable passes for each row, since drawrow pairs them by index.
constexpr column columns[] = {{"settings", 0.045, 0.0},    {"runs", 0.53, 1.0},         {"generation", 0.62, 1.0},
                              {"best, median", 0.72, 1.0}, {"best, range", 0.875, 1.0}, {"mean, median", 0.985, 1.0}};

// Splits at each ", ". "a, b" gives "a" and "b"; an empty label gives one empty part, because the
// loop also runs when at equals the length.
std::vector<std::string> partsof(const std::string& label)
{
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= label.size();) {
        // find returns npos after the last separator, and min turns that into the end of the
        // label.
        const std::size_t end = std::min(label.find(", ", at), label.size());
        parts.push_back(label.substr(at, end - at));
        at = end + 2;
    }
    return parts;
}

// The settings every group of known settings shares, said once under the title; each
// group's row names only the settings in which it differs. Labels are settingstext's
// words, which list the settings always in the same order.
struct labels {
    std::string common;
    std::vector<std::string> rows;
};

// Keeps the parts found in every group with known settings, in the first such group's order.
// Labels "a 1, b 2" and "a 1, b 3" give "all groups: a 1" and the rows "b 2" and "b 3". The first
// run speaks for its group, so no group may be empty.
labels labelsof(const std::vector<reportgroup>& groups)
{
    labels result;
    std::vector<std::string> shared;
    int known = 0;
    for (const reportgroup& group : groups) {
        if (!group.runs.front()->settings)
            continue;
        const std::vector<std::string> parts = partsof(group.label);
        if (known++ == 0)
            shared = parts;
        else
            shared.erase(std::remove_if(shared.begin(), shared.end(),
                                        [&](const std::string& part) {
                                            return std::find(parts.begin(), parts.end(), part) == parts.end();
                                        }),
                         shared.end());
    }
    // With a single known group everything would count as shared and its row would lose its
    // settings to the subtitle, so nothing is shared then.
    if (known < 2)
        shared.clear();
    for (const std::string& part : shared)
        result.common += (result.common.empty() ? "all groups: " : ", ") + part;
    for (const reportgroup& group : groups) {
        std::string row;
        if (group.runs.front()->settings)
            for (const std::string& part : partsof(group.label))
                if (std::find(shared.begin(), shared.end(), part) == shared.end())
                    row += (row.empty() ? "" : ", ") + part;
        // The row is empty for unknown settings, where the label names the file, and for a group
        // with no part of its own; both show the full label.
        result.rows.push_back(row.empty() ? group.label : row);
    }
    return result;
}

layout layoutof(cairo_t* cr, const reportpage& page, std::size_t groups, const std::string& subtitle)
{
    layout l;
    // Full size holds from 800x600 upwards; a 400x300 page gets 0.5. The floor of 0.4 is reached
    // at 320 pixels of width or 240 of height.
    l.scale = std::clamp(std::min(page.width / 800.0, page.height / 600.0), 0.4, 1.0);
    const double s = l.scale;
    // The face is set before fitting, and drawpage must choose the same weights when it draws the
    // lines, or the fitted sizes would not suit them.
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    l.title = fittedlines(cr, page.title, 18.0 * s, 8.0, page.width - 16.0 * s);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    if (!subtitle.empty())
        l.subtitle = fittedlines(cr, subtitle, 13.0 * s, 7.0, page.width - 16.0 * s);
    // This start and the 1.3 per line must agree with how drawpage advances, otherwise the title
    // runs into the chart or leaves a gap.
    double y = 14.0 * s;
    for (const textline& line : l.title)
        y += 1.3 * line.size;
    for (const textline& line : l.subtitle)
        y += 1.3 * line.size;
    const double rows = static_cast<double>(groups) + 2.5;  // the headings, the groups and the key
    // At 1200x900 the rows may take 390 pixels: up to 17 groups (19.5 rows) keep the full 20
    // pixels, while 40 groups (42.5 rows) shrink to about 9.2.
    l.rowheight = std::min(20.0 * s, (0.5 * page.height - 60.0 * s) / rows);
    const double table = rows * l.rowheight + 10.0 * s;
    // The left margin holds the tick labels and the upright caption; the 60 below hold the
    // generation labels at 18 and their caption at 40. With 40 groups on 900 pixels the chart ends
    // at 440 and the first row stands at 500.
    l.chart = {80.0 * s, y + 20.0 * s, page.width - 30.0 * s, page.height - table - 60.0 * s};
    l.rowsat = l.chart.bottom + 60.0 * s;
    return l;
}

// Needs last above first, which frameof ensures, or the division fails.
double xpixel(const area& box, double first, double last, double generation)
{
    return box.left + (generation - first) / (last - first) * (box.right - box.left);
}

// Flipped, since cairo's y grows downwards: axis.low falls on the box's bottom and axis.high on
// its top.
double ypixel(const area& box, const chartaxis& axis, double value)
{
    return box.bottom - (value - axis.low) / (axis.high - axis.low) * (box.bottom - box.top);
}

struct frame {
    area box;
    double first, last;
    chartaxis axis;
    double x(double generation) const { return xpixel(box, first, last, generation); }
    double y(double value) const { return ypixel(box, axis, value); }
};

// The generations every run covers together, and the values of best and mean fitness in them.
frame frameof(const std::vector<reportgroup>& groups, const area& box, double s)
{
    // The infinities give way to the first value compared. Values that are not finite are skipped,
    // as one of them would spoil the axis for all runs.
    double first = INFINITY, last = -INFINITY, low = INFINITY, high = -INFINITY;
    for (const reportgroup& group : groups)
        for (const reportrun* run : group.runs)
            eachrow(run->series, [&](const historyrow& row) {
                first = std::min(first, static_cast<double>(row.generation));
                last = std::max(last, static_cast<double>(row.generation));
                for (const double value : {row.best, row.mean})
                    if (std::isfinite(value)) {
                        low = std::min(low, value);
                        high = std::max(high, value);
                    }
            });
    // Runs with only one generation would give a range of zero; generation 5 alone becomes 5 to 6.
    if (!(last > first))
        last = first + 1.0;
    // About one tick for every 45 scaled pixels, so a chart 450 pixels high at full scale asks for
    // 10.
    const int ticks = std::max(2, static_cast<int>((box.bottom - box.top) / (45 * s)));
    return {box, first, last, fittedaxis(low, high, ticks, true)};
}

void setcolour(cairo_t* cr, const colour& c, double alpha)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, alpha);
}

void drawgrid(cairo_t* cr, const frame& f, double s)
{
    char label[40];
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12 * s);
    cairo_set_line_width(cr, 1.0);
    // Leaves the source black again, because a black label follows each grey line.
    const auto line = [&](double x0, double y0, double x1, double y1) {
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
    };
    eachtick(f.axis, [&](double value) {
        line(f.box.left, f.y(value), f.box.right, f.y(value));
        // Adding 0.0 turns a negative zero into a plain one, which keeps a minus sign off the zero
        // label.
        std::snprintf(label, sizeof label, "%.*f", f.axis.decimals, value + 0.0);
        charttext(cr, f.box.left - 8 * s, f.y(value) + 4 * s, label, 1.0);
    });
    const int ticks = std::max(2, static_cast<int>((f.box.right - f.box.left) / (110 * s)));
    // Generations are whole numbers; a step below 1 would print the same label at several lines.
    const double step = std::max(roundstep(f.last - f.first, ticks), 1.0);
    // Starts at the first multiple of step not below f.first: from generation 1 with a step of 50
    // the first line is at 50.
    for (double g = std::ceil(f.first / step) * step; g <= f.last; g += step) {
        line(f.x(g), f.box.top, f.x(g), f.box.bottom);
        std::snprintf(label, sizeof label, "%.0f", g);
        charttext(cr, f.x(g), f.box.bottom + 18 * s, label, 0.5);
    }
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, f.box.left, f.box.top);
    cairo_line_to(cr, f.box.left, f.box.bottom);
    cairo_line_to(cr, f.box.right, f.box.bottom);
    cairo_stroke(cr);
    cairo_set_font_size(cr, 14 * s);
    charttext(cr, (f.box.left + f.box.right) / 2.0, f.box.bottom + 40 * s, "generation", 0.5);
    // The turn makes the caption read upwards; save and restore keep the moved axes from
    // everything drawn later.
    cairo_save(cr);
    cairo_translate(cr, f.box.left - 54 * s, (f.box.top + f.box.bottom) / 2.0);
    cairo_rotate(cr, -M_PI / 2.0);
    charttext(cr, 0, 0, "fitness", 0.5);
    cairo_restore(cr);
}

// Runs along the highest values and back along the lowest, so the outline encloses the band
// without crossing itself. The first cairo_line_to acts as a move only because the path is empty
// on entry, which the clip or the previous fill ensures.
void drawband(cairo_t* cr, const frame& f, const reportgroup& group, const colour& c)
{
    if (group.band.empty())
        return;
    for (const bandpoint& p : group.band)
        cairo_line_to(cr, f.x(p.generation), f.y(p.high));
    for (auto p = group.band.rbegin(); p != group.band.rend(); ++p)
        cairo_line_to(cr, f.x(p->generation), f.y(p->low));
    cairo_close_path(cr);
    setcolour(cr, c, 0.18);
    cairo_fill(cr);
}

// A value that is not finite breaks the line.
void drawrun(cairo_t* cr, const frame& f, const reportrun& run, double historyrow::*value)
{
    // True while the previous row gave a point to draw from. A finite value between two that are
    // not finite only moves the pen and leaves no mark.
    bool pending = false;
    eachrow(run.series, [&](const historyrow& row) {
        if (!std::isfinite(row.*value)) {
            pending = false;
            return;
        }
        if (pending)
            cairo_line_to(cr, f.x(row.generation), f.y(row.*value));
        else
            cairo_move_to(cr, f.x(row.generation), f.y(row.*value));
        pending = true;
    });
    cairo_stroke(cr);
}

// A group of one run has no band, so this strokes an empty path and draws nothing.
void drawmedian(cairo_t* cr, const frame& f, const reportgroup& group, const colour& c)
{
    for (const bandpoint& p : group.band)
        cairo_line_to(cr, f.x(p.generation), f.y(p.median));
    setcolour(cr, c, 1.0);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void drawcurves(cairo_t* cr, const frame& f, const std::vector<reportgroup>& groups)
{
    cairo_save(cr);
    // The clip reaches 2 pixels past the box at top and bottom, so a 2.5 pixel line lying on the
    // edge keeps its full width. The final restore lifts it, or the table below would not show.
    cairo_rectangle(cr, f.box.left, f.box.top - 2, f.box.right - f.box.left, f.box.bottom - f.box.top + 4);
    cairo_clip(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Bands, runs and medians are separate passes over all groups, so no group's band covers
    // another's lines and the medians lie on top.
    for (std::size_t g = 0; g < groups.size(); ++g)
        drawband(cr, f, groups[g], colourof(g));
    const double dash[] = {5.0, 3.0};
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const reportrun* run : groups[g].runs) {
            // A lone run has no median line, so its best curve takes that line's width and full
            // opacity.
            const bool alone = groups[g].runs.size() == 1;
            setcolour(cr, colourof(g), alone ? 1.0 : 0.55);
            cairo_set_line_width(cr, alone ? 2.5 : 1.0);
            drawrun(cr, f, *run, &historyrow::best);
            setcolour(cr, colourof(g), alone ? 1.0 : 0.55);
            cairo_set_line_width(cr, 1.0);
            cairo_set_dash(cr, dash, 2, 0.0);
            drawrun(cr, f, *run, &historyrow::mean);
            // Back to solid, or the next run's best curve would be dashed too.
            cairo_set_dash(cr, nullptr, 0, 0.0);
        }
    for (std::size_t g = 0; g < groups.size(); ++g)
        drawmedian(cr, f, groups[g], colourof(g));
    cairo_restore(cr);
}

std::string figure(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.5f", value);
    return text;
}

// A row of the table: each column's text fitted between its start and the next column's.
void drawrow(cairo_t* cr, const layout& l, const reportpage& page, double y, const std::vector<std::string>& texts)
{
    const double s = l.scale;
    // texts may not be longer than columns, which is indexed alongside it.
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const double at = columns[k].at * page.width;
        // The first column runs right and stops 0.08 of the width short of the "runs" position,
        // whose text extends left from there: 486 pixels on a 1200 pixel page. Each other column
        // has the space back to its neighbour's position, less a gap.
        const double room = k == 0 ? (columns[1].at - columns[0].at - 0.08) * page.width
                                   : (columns[k].at - columns[k - 1].at) * page.width - 8 * s;
        fittedtext(cr, at, y, texts[k], columns[k].align, std::min(13.0 * s, 0.8 * l.rowheight), room);
    }
}

void drawtable(cairo_t* cr, const layout& l, const reportpage& page, const std::vector<reportgroup>& groups,
               const std::vector<std::string>& names)
{
    const double s = l.scale;
    double y = l.rowsat;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    std::vector<std::string> headings;
    for (const column& c : columns)
        headings.push_back(c.heading);
    drawrow(cr, l, page, y, headings);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const reportgroup& group = groups[g];
        y += l.rowheight;
        // The swatch repeats the faint band and the solid line of the chart. At 1200 pixels it
        // spans 8 to 44, clear of the names that start at 54.
        const double swatch = 0.03 * page.width;
        setcolour(cr, colourof(g), 0.18);
        cairo_rectangle(cr, 8 * s, y - 0.75 * l.rowheight, swatch, 0.9 * l.rowheight);
        cairo_fill(cr);
        setcolour(cr, colourof(g), 1.0);
        cairo_set_line_width(cr, 2.5 * s);
        cairo_move_to(cr, 8 * s, y - 0.3 * l.rowheight);
        cairo_line_to(cr, 8 * s + swatch, y - 0.3 * l.rowheight);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        int last = 0;
        // Shows the furthest generation any run reached. The fitness figures come from each run's
        // own last row, so runs ending at 800 and 1000 show 1000 although one figure dates from
        // 800.
        for (const reportrun* run : group.runs)
            last = std::max(last, run->series.last.generation);
        drawrow(cr, l, page, y,
                {names[g], std::to_string(group.runs.size()), std::to_string(last), figure(group.best.median),
                 figure(group.best.low) + "\u2013" + figure(group.best.high), figure(group.mean.median)});
    }
    // Ends 1.2 rows below the last group, within the 2.5 extra rows layoutof reserves for headings
    // and key.
    y += l.rowheight * 1.2;
    fittedtext(cr, columns[0].at * page.width, y,
               "thin: each run's best (solid) and mean (dashed) fitness; thick: a group's median best in its band "
               "from the lowest to the highest run; figures: each run's last generation",
               0.0, std::min(12.0 * s, 0.75 * l.rowheight), (1.0 - 2 * columns[0].at) * page.width);
}

void drawpage(cairo_t* cr, const std::vector<reportgroup>& groups, const reportpage& page)
{
    const labels names = labelsof(groups);
    const layout l = layoutof(cr, page, groups.size(), names.common);
    double y = 14.0 * l.scale;
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Comparing the pointer tells the title from the subtitle, which selects the weight each was
    // fitted with.
    for (const auto* lines : {&l.title, &l.subtitle}) {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               lines == &l.title ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        for (const textline& line : *lines) {
            // One size before the baseline and 0.3 after it make up layoutof's 1.3 per line.
            y += line.size;
            cairo_set_font_size(cr, line.size);
            charttext(cr, page.width / 2.0, y, line.words, 0.5);
            y += 0.3 * line.size;
        }
    }
    const frame f = frameof(groups, l.chart, l.scale);
    drawgrid(cr, f, l.scale);
    drawcurves(cr, f, groups);
    drawtable(cr, l, page, groups, names.rows);
}

}  // namespace

std::string drawreport(const std::vector<reportgroup>& groups, const reportpage& page)
{
    return renderchart(page.width, page.height, page.svg, [&](cairo_t* cr) { drawpage(cr, groups, page); });
}
