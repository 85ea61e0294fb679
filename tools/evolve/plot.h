// The chart of a run's history: best, rank-251 and mean fitness and rank 251's angle and
// length fits over the generations, drawn with cairo as PNG or SVG.
#pragma once

#include <string>

#include "tools/evolve/plotseries.h"

struct plotpage {
    int width = 1200;  // pixels of the PNG, or the SVG's size in px
    int height = 800;
    bool svg = false;
    std::string title;     // first line: program, seed, generations
    std::string subtitle;  // second line: the settings
};

// Whether a file name asks for SVG: it ends in ".svg", in any case.
bool wantssvg(const std::string& path);

// The chart's file; empty if cairo failed.
std::string drawplot(const plotseries& series, const plotpage& page);
