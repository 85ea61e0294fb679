// The history CSV: one row for the generation the run started from, then one per
// generation kept: what the diagram plots (the record at rank 251), the best record's fit
// values, and the population's mean, standard deviation and worst fitness.
#pragma once

#include <cstdio>

#include "engine/run.h"

// The population's fitness figures after a generation (or at the start).
struct populationfigures {
    double mean, sd, worst;
};
populationfigures currentfigures(const run& r);

void writehistoryheader(std::FILE* file);

// One row for the generation that has just run (or the start), numbered by the engine's
// iteration count, read from the history ring and the records; 17 significant digits
// read back exactly.
void writehistoryrow(std::FILE* file, const run& r);
