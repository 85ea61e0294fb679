// The report's picture: every run's best and mean fitness over the generations, each
// group's median best with its lowest-to-highest band, and under the chart one row per
// group naming its settings beside its final figures. Drawn with cairo as PNG or SVG.
#pragma once

#include <string>
#include <vector>

#include "tools/report/reportgroups.h"

struct reportpage {
    int width = 1200, height = 900;
    bool svg = false;
    std::string title;
};

// The file's bytes; empty if cairo failed.
std::string drawreport(const std::vector<reportgroup>& groups, const reportpage& page);
