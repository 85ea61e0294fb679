// The progress line on stderr: generation, best fitness, generations per second, elapsed
// time and the time left, drawn only when stderr is a terminal and fitted to its width.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

struct progress {
    bool shown = false;
    int total = 0;
    std::chrono::steady_clock::time_point start, lastdraw;
};

// Shown when stderr is a terminal; then also says the seed, in case the run is cut short.
progress startprogress(int total, std::uint32_t seed);

// Redraws the line after generation done, at most ten times a second and always at the end.
void showprogress(progress& bar, int done, double best);

// The line's text for a terminal of the given width (0: unknown), without the controls:
// the bar shrinks, then goes, then the end of the line is cut, to leave the last column free.
std::string progressline(int done, int total, double best, double seconds, int columns);

// Clears the line so the summary starts on a clean one.
void endprogress(const progress& bar);
