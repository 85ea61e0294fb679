// The population file: everything a run's future depends on (settings, iteration count,
// random state, the 1000 records, the history ring and the seed the run started from),
// saved and loaded bit for bit; with the thinned series of the run's whole history, and
// the notes a user keeps in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/fitcache.h"
#include "engine/run.h"
#include "formats/historyrows.h"
#include "geometry/settings.h"

// The file's "format", which tells it from the other documents of the program.
constexpr const char* populationformat = "formwright-population";

// Version 2 adds the checksum; version 3 the history series, the notes and the program's
// name beside its version; version 4 where the series' run began. Files of every
// version, with or without a checksum, load.
constexpr int populationfileversion = 4;

// No population file is near this large (one is about 3.4 MB) nor holds this many values
// (about 180,000): a file beyond either is refused before it is read or parsed whole.
constexpr std::size_t populationfilebound = 16u << 20;
constexpr long long populationfilevalues = 1000000;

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
    bool hasseries = false;  // an older file, or one the window program wrote, has none
    historyseries series;
    std::string kept;  // "notes" and the keys starting "x-", as a JSON object's text
};

// What a file holds beside the run's state: the run's history series, if kept, and the
// user's keys a loaded file brought (savedrun::kept), written back as they came.
struct filerecord {
    const historyseries* series = nullptr;
    std::string kept;
};

// A run's state and seed as the file's bytes (JSON text).
std::string populationtext(const run& r, std::uint32_t seed, const filerecord& record = {});

// Writes populationtext to path with the whole-file writer; false with why, or true with
// the writer's notice (empty, or one line the user should read).
bool savepopulation(const run& r, const std::string& path, std::uint32_t seed, std::string& why,
                    const filerecord& record = {});
bool savepopulation(const run& r, const std::string& path, std::uint32_t seed, std::string& why, std::string& notice,
                    const filerecord& record = {});

// Reads and checks path whole; false with why (one line naming path) and into unchanged
// in any part that matters if anything is wrong.
bool readpopulation(const std::string& path, savedrun& into, std::string& why);
bool parsepopulation(const std::string& text, savedrun& into, std::string& why);

// Puts a checked run into r: settings, population, history, random state and fit cache,
// so that the run goes on evaluating exactly what it would have.
void applypopulation(const savedrun& saved, run& r);
