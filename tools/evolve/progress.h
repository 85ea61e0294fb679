// Progress on stderr: on a terminal, one line redrawn in place (generation, best fitness,
// generations per second, elapsed time and the time left) fitted to its width; elsewhere
// (a file, a pipe, mpirun, TERM=dumb) a plain line every few seconds.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

enum class progressmode { off, terminal, plain };

struct progress {
    progressmode mode = progressmode::off;
    bool always = false;  // --progress: plain lines at the start and the end as well
    int total = 0;
    std::uint32_t seed = 0;
    bool seedsaid = false;  // plain lines say the seed once, before the first
    bool drawn = false;
    std::chrono::steady_clock::time_point start, lastdraw;
};

// What a line reports beyond the generation count: the best fitness and, for islands, the
// island holding it and the slowest island (-1: no islands).
struct progressreading {
    double best = 0.0;
    int bestisland = -1, slowestisland = -1;
};

// Plain lines come this often.
constexpr std::chrono::seconds plaininterval{5};

// The mode stderr calls for: a terminal that takes controls gets the redrawn line, anything
// else plain lines. always (--progress) also writes them at the start and the end. Says the
// seed, in case the run is cut short.
progress startprogress(int total, std::uint32_t seed, bool always);

// Whether a line is due after generation done: a terminal's at most ten times a second and
// at the end; plain ones every plaininterval, with --progress also the first and the last.
bool progressdue(const progress& bar, int done);

// Draws the line after generation done when it is due.
void showprogress(progress& bar, int done, const progressreading& reading);

// The line's text for a terminal of the given width (0: unknown), without the controls:
// the bar shrinks, then goes, then the end of the line is cut, to leave the last column free.
std::string progressline(int done, int total, double best, double seconds, int columns);

// One plain line, without the newline.
std::string plainprogressline(int done, int total, const progressreading& reading, double seconds);

// Clears a terminal's line so the summary starts on a clean one.
void endprogress(const progress& bar);
