// One run as the report reads it: its history thinned to a bounded series, and, where its
// files say them, its settings and seed. Each island of an islands run is a run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geometry/settings.h"
#include "formats/historyrows.h"

struct reportrun {
    std::string path;
    std::optional<settingvalues> settings;  // unknown for a history without its summary
    std::optional<std::uint32_t> seed;
    int island = -1;  // the island of an islands run, or -1
    historyseries series;
};

// Rows kept of each run, as the plot keeps them: enough for any picture's width.
constexpr int reportcapacity = 2048;

// Adds the runs of one file to runs: a history CSV, with the seed and settings from the
// summary JSON of the same name beside it (run.csv and run.json) when there is one; an
// islands run's history CSV (--islands, --local-islands), a run for each island, with each
// island's seed and settings from the summary; or a population file with the run's history
// series (--save, --checkpoint). False with why, naming the file, and runs unchanged.
bool readreportruns(const std::string& path, std::vector<reportrun>& runs, std::string& why);
