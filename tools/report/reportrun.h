// One run as the report reads it: its history thinned to a bounded series, and, where its
// files say them, its settings and seed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "geometry/settings.h"
#include "formats/historyrows.h"

struct reportrun {
    std::string path;
    std::optional<settingvalues> settings;  // unknown for a history without its summary
    std::optional<std::uint32_t> seed;
    historyseries series;
};

// Rows kept of each run, as the plot keeps them: enough for any picture's width.
constexpr int reportcapacity = 2048;

// A history CSV, with the seed and settings from the summary JSON of the same name beside
// it (run.csv and run.json) when there is one; or a population file with the run's history
// series (--save, --checkpoint). False with why, naming the file.
bool readreportrun(const std::string& path, reportrun& run, std::string& why);
