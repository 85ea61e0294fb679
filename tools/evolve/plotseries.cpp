// Points are kept every stride generations from the first one; when the series is full,
// every other point goes and the stride doubles, so the kept points stay evenly spaced.
#include "tools/evolve/plotseries.h"

#include "engine/generation.h"
#include "engine/population.h"
#include "tools/evolve/history.h"

namespace {

void halve(plotseries& series)
{
    std::vector<plotpoint>& points = series.points;
    const std::size_t kept = (points.size() + 1) / 2;
    for (std::size_t k = 1; k < kept; ++k)
        points[k] = points[2 * k];
    points.resize(kept);
    series.stride *= 2;
}

}  // namespace

plotseries makeplotseries(int capacity)
{
    plotseries series;
    series.capacity = capacity;
    series.points.reserve(static_cast<std::size_t>(capacity));
    return series;
}

void addplotpoint(plotseries& series, const plotpoint& point)
{
    series.last = point;
    if (series.any && (point.generation - series.points.front().generation) % series.stride != 0)
        return;
    series.any = true;
    if (static_cast<int>(series.points.size()) == series.capacity) {
        halve(series);
        if ((point.generation - series.points.front().generation) % series.stride != 0)
            return;
    }
    series.points.push_back(point);
}

// The same figures the history's row has.
plotpoint currentplotpoint()
{
    plotpoint point;
    point.generation = iterations;
    const double* ranked = graph[(gindex + glength - 1) % glength];
    point.ranked = ranked[0];
    point.anglefit = ranked[1];
    point.lengthfit = ranked[2];
    point.best = chromes[0].fitness;
    const populationfigures figures = currentfigures();
    point.mean = figures.mean;
    point.diversity = figures.diversity;
    return point;
}
