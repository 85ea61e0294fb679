// One line rewritten in place: a carriage return, the text, then the one terminal control
// used, erase to the end of the line.
#include "tools/evolve/progress.h"

#include <cstdio>

#include "engine/population.h"

#ifdef _WIN32
#include <io.h>
static bool stderristerminal() { return _isatty(2) != 0; }
#else
#include <unistd.h>
static bool stderristerminal() { return isatty(2) != 0; }
#endif

progress startprogress(int total, std::uint32_t seed)
{
    progress bar;
    bar.shown = stderristerminal();
    bar.total = total;
    bar.start = bar.lastdraw = std::chrono::steady_clock::now();
    if (bar.shown)
        std::fprintf(stderr, "formwright-evolve: seed %u\n", seed);
    return bar;
}

void showprogress(progress& bar, int done)
{
    const auto now = std::chrono::steady_clock::now();
    if (done < bar.total && now - bar.lastdraw < std::chrono::milliseconds(100))
        return;
    bar.lastdraw = now;
    constexpr int width = 20;
    const double part = bar.total > 0 ? static_cast<double>(done) / bar.total : 1.0;
    const int filled = static_cast<int>(part * width);
    char cells[width + 1];
    for (int k = 0; k < width; ++k)
        cells[k] = k < filled ? '#' : '.';
    cells[width] = '\0';
    const double seconds = std::chrono::duration<double>(now - bar.start).count();
    const double rate = seconds > 0.0 ? done / seconds : 0.0;
    std::fprintf(stderr, "\rgeneration %d/%d [%s] %3d%%  best %.8f  %.0f gen/s\033[K", done, bar.total, cells,
                 static_cast<int>(part * 100.0), chromes[0].fitness, rate);
    std::fflush(stderr);
}

void endprogress(const progress& bar)
{
    if (bar.shown)
        std::fputs("\r\033[K", stderr);
}
