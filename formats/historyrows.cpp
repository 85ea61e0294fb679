// Rows are kept every stride generations from the first one; when the series is full,
// every other row goes and the stride doubles, so the kept rows stay evenly spaced.
#include "formats/historyrows.h"

// Names the columns that a row is written and read by, in table order, and thins a growing series
// of rows to a fixed capacity. addtoseries and seriestakes ask the same stride question, so a
// caller can skip making a row that would be dropped, and setlast then supplies the final one.
// Spacing is measured from the first kept row, which halving never moves.
const historycolumn historycolumns[historycolumncount] = {
    {"generation", &historyrow::generation, nullptr},
    {"rank251_fitness", nullptr, &historyrow::ranked},
    {"rank251_anglefit", nullptr, &historyrow::anglefit},
    {"rank251_lengthfit", nullptr, &historyrow::lengthfit},
    {"best_fitness", nullptr, &historyrow::best},
    {"best_anglefit", nullptr, &historyrow::bestanglefit},
    {"best_lengthfit", nullptr, &historyrow::bestlengthfit},
    {"mean_fitness", nullptr, &historyrow::mean},
    {"sd_fitness", nullptr, &historyrow::sd},
    {"worst_fitness", nullptr, &historyrow::worst},
    {"evaluations", &historyrow::evaluations, nullptr},
    {"diversity", nullptr, &historyrow::diversity},
};

namespace {

void halve(historyseries& series)
{
    std::vector<historyrow>& rows = series.rows;
    const std::size_t kept = (rows.size() + 1) / 2;
    // Generations 1, 2, 3, 4 at stride 1 become 1 and 3 at stride 2.
    for (std::size_t k = 1; k < kept; ++k)
        rows[k] = rows[2 * k];
    rows.resize(kept);
    series.stride *= 2;
}

}  // namespace

historyseries makehistoryseries(int capacity)
{
    historyseries series;
    series.capacity = capacity;
    series.rows.reserve(static_cast<std::size_t>(capacity));
    return series;
}

void addtoseries(historyseries& series, const historyrow& row)
{
    series.last = row;
    if (series.any && (row.generation - series.rows.front().generation) % series.stride != 0)
        return;
    series.any = true;
    if (static_cast<int>(series.rows.size()) == series.capacity) {
        halve(series);
        // The row passed the old stride but may miss the doubled one. An even capacity without
        // gaps passes: after 1 to 4, generation 5 gives (5 - 1) % 2 = 0.
        if ((row.generation - series.rows.front().generation) % series.stride != 0)
            return;
    }
    series.rows.push_back(row);
}

bool seriestakes(const historyseries& series, int generation)
{
    return !series.any || (generation - series.rows.front().generation) % series.stride == 0;
}

void setlast(historyseries& series, const historyrow& row)
{
    if (!series.any)
        addtoseries(series, row);
    else
        series.last = row;
}
