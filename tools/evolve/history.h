// The history CSV: one row per generation with what the diagram plots (rank 251) and the
// best record's fit values.
#pragma once

#include <cstdio>

void writehistoryheader(std::FILE* file);

// One row for the generation that has just run, read from the engine's history ring and
// the best record; 17 significant digits read back exactly.
void writehistoryrow(std::FILE* file);
