// The machine-readable summary of a run (--summary FILE): one JSON object.
#pragma once

#include <cstdint>
#include <cstdio>

struct runsummary {
    std::uint32_t seed;
    int asked, done;
    bool interrupted;
    double seconds;
    int checkpointfailures;  // checkpoints that could not be written
};

// Version, seed, every setting, generations asked and done, whether interrupted, the
// elapsed time and speed, the checkpoints that failed, and the best record's three fit
// values (null if not a number).
void writesummary(std::FILE* file, const runsummary& run);
