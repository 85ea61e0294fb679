// What an island needs of the others, whatever carries it: MPI between processes
// (transport.cpp) or memory between the threads of one process (localtransport.cpp).
// The driver (islands.cpp) calls only these, so both give the same archipelago.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/population.h"
#include "tools/islands/summary.h"

// The islands may stop on an interrupt only where the count of generations each has run is
// a multiple of this, and then all stop at the same one.
constexpr int stopevery = 10;

// Each call as transport.h describes it, for the island the calling thread runs.
struct islandlink {
    int (*number)();
    int (*count)();
    bool (*allagree)(bool ok);
    std::uint32_t (*sharedseed)(std::uint32_t seed);
    int (*highest)(int value);
    int (*agreedinterruption)();
    // Called by every island when its count of generations is each multiple of stopevery:
    // true where all stop, at the same count on every island.
    bool (*stopshere)(long long done);
    void (*exchangerecords)(const std::vector<int>& destinations, const std::vector<int>& sources,
                            const chrome* leaving, int count, chrome* arrivals);
    std::vector<std::string> (*gathertext)(const std::string& mine);
    std::string (*scattertext)(const std::vector<std::string>& texts);
    std::vector<islandresult> (*shareresults)(const islandresult& mine);
    // Every island's latest results for the progress line: mine as given, the others' as
    // they last gave them, which may be a few generations old.
    std::vector<islandresult> (*latestresults)(const islandresult& mine);
    // What island 0 does before the run ends when another island falls silent; null: nothing.
    void (*onsilence)(void (*lastwords)(void* context, const islandsilence& silence), void* context);
};
