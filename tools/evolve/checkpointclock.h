// When --checkpoint writes: after a stretch of time (the way to give it, "30s", "5m"), or
// at every generation of the run's count that is a multiple of a number.
#pragma once

#include <chrono>
#include <string>

struct checkpointinterval {
    int generations = 0;    // above 0: at the multiples of it
    double seconds = 60.0;  // otherwise: once this much time has passed since the last one
};

// "N" generations, 1 to 2147483647; or a duration "D" followed by s, m or h, D a number
// above 0 (decimals allowed) up to a week. False with why.
bool readcheckpointinterval(const std::string& text, checkpointinterval& interval, std::string& why);
// "1m", "90s", "1000 generations": the interval as --help shows its default.
std::string checkpointintervaltext(const checkpointinterval& interval);

struct checkpointclock {
    checkpointinterval interval;
    std::chrono::steady_clock::time_point last;  // the run's start, or the last checkpoint
    int written = -1;                            // the generation last written, -1 none
};

checkpointclock startcheckpointclock(const checkpointinterval& interval);

// After a generation: whether the checkpoint is due at the run's generation count iterations.
bool checkpointdue(const checkpointclock& clock, int iterations);
// The checkpoint of generation iterations has been written now.
void markcheckpoint(checkpointclock& clock, int iterations);
// At the end of the run: due unless the last generation was just written.
bool finalcheckpointdue(const checkpointclock& clock, int iterations);
