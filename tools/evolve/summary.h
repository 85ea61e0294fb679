// The machine-readable summary of a run (--summary FILE): one JSON object.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/run.h"

struct runsummary {
    std::uint32_t seed;
    int asked, done;
    bool interrupted;
    double seconds;
    int started = 0;       // the generation count the run started from
    int threadsasked = 0;  // 0: auto
    int threads = 0;       // the most threads the run had
    std::vector<std::string> commandline;
    int checkpointfailures = 0;  // checkpoints that could not be written
};

// The summary's own format, so that readers can tell its versions apart.
constexpr const char* summaryformat = "formwright-summary";
constexpr int summaryformatversion = 1;

// Its format and version, the program's name and version, seed, every setting, the
// generation started from and generations asked and done, whether interrupted, the
// threads, the elapsed time and speed, the checkpoints that failed, the best record's
// three fit values (null if not a number), and the command line.
void writesummary(std::FILE* file, const runsummary& run, const ::run& r);

// The summary's "settings": the algorithm's settings under their command-line names, a
// switch by the word for its value, as a JSON object's text.
std::string reportedsettingstext(const settingvalues& values);
