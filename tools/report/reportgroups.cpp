// Runs differ in where their rows were kept (a thinned series, --history-every), so the
// band reads each run between its rows at the same generations.
#include "tools/report/reportgroups.h"

#include <algorithm>

#include "tools/evolve/settingstext.h"

namespace {

// Sorts runs into groups by their settings text and condenses each group into final figures and a
// band over the generations. groupruns collects pointers to the caller's runs first and computes
// the spreads afterwards, when each group is complete. The band comes from bestat, which puts runs
// with different rows on common generations, and spreadof at each of them. Every run needs at
// least one row, as first and last rows are read unchecked.
std::string labelof(const reportrun& run)
{
    if (run.settings)
        return settingstext(*run.settings);
    return run.island >= 0 ? run.path + " island " + std::to_string(run.island) : run.path;
}

// Takes a copy because median reorders it. The extremes are read before that call, while the
// iterators still point at them; values must not be empty.
spread spreadof(std::vector<double> values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    spread result{*low, 0.0, *high};
    result.median = median(values);
    return result;
}

void makeband(reportgroup& group, int bandpoints)
{
    if (group.runs.size() < 2 || bandpoints < 2)
        return;
    // The latest start and the earliest end: runs over 1 to 100 and 10 to 80 give a band from 10
    // to 80. Without a common stretch there is none.
    double first = -1e300, last = 1e300;
    for (const reportrun* run : group.runs) {
        first = std::max(first, static_cast<double>(run->series.rows.front().generation));
        last = std::min(last, static_cast<double>(run->series.last.generation));
    }
    if (last <= first)
        return;
    std::vector<double> values(group.runs.size());
    for (int k = 0; k < bandpoints; ++k) {
        // Dividing by bandpoints - 1 places samples on both ends; the check for fewer than 2 above
        // keeps the divisor from zero.
        const double generation = first + (last - first) * k / (bandpoints - 1);
        for (std::size_t r = 0; r < group.runs.size(); ++r)
            values[r] = bestat(*group.runs[r], generation);
        const spread at = spreadof(values);
        group.band.push_back({generation, at.low, at.median, at.high});
    }
}

}  // namespace

double median(std::vector<double>& values)
{
    const std::size_t half = values.size() / 2;
    // Leaves nothing larger before half, so the lower middle is the maximum of that part: 4, 1, 3,
    // 2 gives 3 and 2, hence 2.5.
    std::nth_element(values.begin(), values.begin() + half, values.end());
    const double upper = values[half];
    if (values.size() % 2 == 1)
        return upper;
    return (*std::max_element(values.begin(), values.begin() + half) + upper) / 2.0;
}

double bestat(const reportrun& run, double generation)
{
    // Finds the rows around the generation: best 2 at 10 and 4 at 20 give 3 at 15. Outside the
    // rows the nearest end's value holds.
    historyrow before = run.series.rows.front(), after = before;
    bool passed = false;
    eachrow(run.series, [&](const historyrow& row) {
        if (passed)
            return;
        after = row;
        if (row.generation > generation)
            passed = true;
        else
            before = row;
    });
    if (!passed || after.generation == before.generation || generation <= before.generation)
        return before.best;
    const double part = (generation - before.generation) / (after.generation - before.generation);
    return before.best + part * (after.best - before.best);
}

std::vector<reportgroup> groupruns(const std::vector<reportrun>& runs, int bandpoints)
{
    std::vector<reportgroup> groups;
    for (const reportrun& run : runs) {
        const std::string label = labelof(run);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const reportgroup& g) {
            // Both must have settings, so a history without them given twice stays two groups
            // despite equal labels.
            return run.settings && g.runs.front()->settings && g.label == label;
        });
        if (group == groups.end()) {
            groups.push_back(reportgroup{label, {}, {}, {}, {}});
            group = groups.end() - 1;
        }
        group->runs.push_back(&run);
    }
    for (reportgroup& group : groups) {
        std::vector<double> best, mean;
        for (const reportrun* run : group.runs) {
            best.push_back(run->series.last.best);
            mean.push_back(run->series.last.mean);
        }
        group.best = spreadof(best);
        group.mean = spreadof(mean);
        makeband(group, bandpoints);
    }
    return groups;
}
