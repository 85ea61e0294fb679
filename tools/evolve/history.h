// The history CSV: one row for the generation the run started from, then one per
// generation kept: what the diagram plots (the record at rank 251), the best record's fit
// values, the population's mean, standard deviation and worst fitness, the records
// evaluated, and the genes' diversity.
#pragma once

#include <cstdio>

// The population's figures after a generation (or at the start): its fitness, and the
// diversity of its genes, the mean distance of the records' 174 gene coordinates from
// their centroid (0 when every record is the same).
struct populationfigures {
    double mean, sd, worst, diversity;
};
populationfigures currentfigures();

void writehistoryheader(std::FILE* file);

// One row for the generation that has just run (or the start), numbered by the engine's
// iteration count, read from the history ring and the records; 17 significant digits
// read back exactly.
void writehistoryrow(std::FILE* file);
