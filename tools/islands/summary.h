// The summaries of an island run: one line per island and one for the run on stdout, and
// the --summary JSON document of a run without islands with every island's best added.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/evolve/options.h"
#include "tools/evolve/summary.h"

// What each island reports at the end: its seed, its best record's fit values and the
// time its generations took.
struct islandresult {
    double fitness, anglefit, lengthfit, seconds;
    std::uint32_t seed;
};

// The island with the fittest best record, the first of equals; a NaN is never fittest.
int bestisland(const std::vector<islandresult>& results);

// The slowest island's time stands for the run: the ring waits for it at every migration.
double islandseconds(const std::vector<islandresult>& results);

void printislandsummary(std::FILE* out, const evolveoptions& options, const runsummary& run,
                        const std::vector<islandresult>& results);

// The engine must hold the best island's population: the document's settings and best
// record are read from it, as for a run without islands.
void writeislandsummary(std::FILE* file, const evolveoptions& options, const runsummary& run, const ::run& state,
                        const std::vector<islandresult>& results);
