// The summaries of an island run: one line per island and one for the run on stdout, and
// the --summary JSON document of a run without islands with every island's best added.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "geometry/settings.h"
#include "tools/evolve/options.h"
#include "tools/evolve/summary.h"

// What each island reports at the end: its seed, its best record's fit values, the time
// its generations took and its settings.
struct islandresult {
    double fitness, anglefit, lengthfit, seconds;
    std::uint32_t seed;
    settingvalues settings;
};

// How a run ended on a silent island: the island waited for (-1 when MPI does not say whom
// a collective call waits for), what was under way, and how long nothing was heard.
struct islandsilence {
    int island = -1;
    std::string during;
    double seconds = 0.0;
};

// The island with the fittest best record, the first of equals; a NaN is never fittest.
int bestisland(const std::vector<islandresult>& results);

// The slowest island's time stands for the run: the ring waits for it at every migration.
double islandseconds(const std::vector<islandresult>& results);

// results: the islands heard from, of islands in all (all of them, unless the run ended on
// silence, given then).
void printislandsummary(std::FILE* out, const evolveoptions& options, const runsummary& run,
                        const std::vector<islandresult>& results, int islands, const islandsilence* silence);

// The engine must hold the best island's population: the document's settings and best
// record are read from it, as for a run without islands.
void writeislandsummary(std::FILE* file, const evolveoptions& options, const runsummary& run, const ::run& state,
                        const std::vector<islandresult>& results, int islands, const islandsilence* silence);
