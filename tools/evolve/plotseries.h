// The history as the plot needs it: a bounded series of evenly spaced generations, fed
// once per generation and thinned by halving, so a long run never holds its history twice.
#pragma once

#include <vector>

struct plotpoint {
    int generation = 0;
    double best = 0, ranked = 0, mean = 0;  // fitness of the best record, rank 251, all
    double anglefit = 0, lengthfit = 0;     // rank 251's, as the window's diagram shows
    double diversity = 0;                   // the genes' mean distance from their centroid
};

struct plotseries {
    int capacity = 2048;  // points kept at most; an even number
    int stride = 1;       // generations between kept points
    std::vector<plotpoint> points;
    plotpoint last;  // the newest generation, drawn even when it falls between points
    bool any = false;
};

// A series with room for capacity points (even, at least 2), reserved at once.
plotseries makeplotseries(int capacity);

// Adds the point of one generation; generations come in increasing order, one apart.
void addplotpoint(plotseries& series, const plotpoint& point);

// The point of the generation that has just run, read from the engine.
plotpoint currentplotpoint();
