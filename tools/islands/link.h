// What an island needs of the others, whatever carries it: MPI between processes
// (transport.cpp) or memory between the threads of one process (localtransport.cpp).
// The driver (islands.cpp) calls only these, so both give the same archipelago.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/population.h"
#include "tools/islands/summary.h"

// Each call as transport.h describes it, for the island the calling thread runs.
struct islandlink {
    int (*number)();
    int (*count)();
    bool (*allagree)(bool ok);
    std::uint32_t (*sharedseed)(std::uint32_t seed);
    int (*highest)(int value);
    int (*agreedinterruption)();
    void (*exchangerecords)(const std::vector<int>& destinations, const std::vector<int>& sources,
                            const chrome* leaving, int count, chrome* arrivals);
    std::vector<std::string> (*gathertext)(const std::string& mine);
    std::string (*scattertext)(const std::vector<std::string>& texts);
    std::vector<islandresult> (*shareresults)(const islandresult& mine);
    // What island 0 does before the run ends when another island falls silent; null: nothing.
    void (*onsilence)(void (*lastwords)(void* context, const islandsilence& silence), void* context);
};
