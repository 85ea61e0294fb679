// The population file: everything a run's future depends on (settings, iteration count,
// random state, the 1000 records, the history ring and the seed the run started from),
// saved and loaded bit for bit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/fitcache.h"
#include "engine/run.h"
#include "geometry/settings.h"

constexpr int populationfileversion = 1;

// A run as read from a file, checked whole, not yet put into the engine.
struct savedrun {
    std::uint32_t seed = 0;
    std::uint32_t randomstate = 0;
    int iterations = 0;
    settingvalues settings = {};
    std::vector<chrome> records;
    double graph[glength][3] = {};
    int gindex = 0;
    fitcachestate fitcache;
};

// A run's state and seed as the file's bytes (JSON text).
std::string populationtext(const run& r, std::uint32_t seed);

// Writes populationtext to path with the whole-file writer; false with why.
bool savepopulation(const run& r, const std::string& path, std::uint32_t seed, std::string& why);

// Reads and checks path whole; false with why (one line naming path) and into unchanged
// in any part that matters if anything is wrong.
bool readpopulation(const std::string& path, savedrun& into, std::string& why);
bool parsepopulation(const std::string& text, savedrun& into, std::string& why);

// Puts a checked run into r: settings, population, history, random state and fit cache,
// so that the run goes on evaluating exactly what it would have.
void applypopulation(const savedrun& saved, run& r);
