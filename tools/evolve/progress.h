// The progress line on stderr: generation, best fitness and generations per second,
// drawn only when stderr is a terminal.
#pragma once

#include <chrono>
#include <cstdint>

struct progress {
    bool shown = false;
    int total = 0;
    std::chrono::steady_clock::time_point start, lastdraw;
};

// Shown when stderr is a terminal; then also says the seed, in case the run is cut short.
progress startprogress(int total, std::uint32_t seed);

// Redraws the line after generation done, at most ten times a second and always at the end.
void showprogress(progress& bar, int done);

// Clears the line so the summary starts on a clean one.
void endprogress(const progress& bar);
