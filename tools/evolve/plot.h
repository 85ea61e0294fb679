// The chart of a run's history: best, rank-251 and mean fitness and rank 251's angle and
// length fits over the generations, and below them the genes' diversity, drawn with cairo
// as PNG or SVG.
#pragma once

#include <optional>
#include <string>

#include "tools/evolve/chart.h"
#include "formats/historyrows.h"

// The fit values' axis fixed to low to high; unset, it fits the values drawn.
struct plotrange {
    double low = 0.0, high = 1.0;
};

struct plotpage {
    int width = 1200;  // pixels of the PNG, or the SVG's size in px
    int height = 800;
    bool svg = false;
    std::string title;     // first line: program, seed, generations
    std::string subtitle;  // second line: the settings
    std::optional<plotrange> range;
    std::optional<int> from, to;  // the generations drawn; unset, the run's first or last
};

// The chart's file; empty if cairo failed.
std::string drawplot(const historyseries& series, const plotpage& page);
