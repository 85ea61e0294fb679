// Runs side by side: runs of equal settings form a group, and a group of several runs
// (seeds) gets the median and the spread of its best fitness over the generations.
#pragma once

#include <string>
#include <vector>

#include "tools/report/reportrun.h"

// The group's best fitness at one generation: lowest, median and highest over its runs.
struct bandpoint {
    double generation;
    double low, median, high;
};

// Over a group's runs: the lowest, median and highest of one final figure.
struct spread {
    double low, median, high;
};

struct reportgroup {
    std::string label;                   // the settings in words, or the file's name when unknown
    std::vector<const reportrun*> runs;  // in the order given
    std::vector<bandpoint> band;         // empty for a group of one run
    spread best, mean;                   // the runs' final best and mean fitness
};

// Runs with the same settings in one group, groups in the order of their first run; a run
// whose settings are unknown is a group of its own. The band samples bandpoints
// generations evenly over the stretch every run of the group covers.
std::vector<reportgroup> groupruns(const std::vector<reportrun>& runs, int bandpoints);

// The median of values (the mean of the middle two for an even count); values is reordered.
double median(std::vector<double>& values);

// A run's best fitness at a generation, linear between its kept rows.
double bestat(const reportrun& run, double generation);
