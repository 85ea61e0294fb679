// On a terminal, one line rewritten in place: a carriage return, the text, then the one
// terminal control used, erase to the end of the line. The line is cut to the terminal's
// width, read again at every redraw, so a resized terminal never sees it wrap. Elsewhere
// plain lines, which a log file or mpirun's forwarding keeps as they are.
#include "tools/evolve/progress.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
static bool stderristerminal()
{
    return _isatty(2) != 0;
}
static int terminalwidth()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
    return 0;
}
#else
#include <sys/ioctl.h>
#include <unistd.h>
static bool stderristerminal()
{
    return isatty(2) != 0;
}
static int terminalwidth()
{
    winsize size{};
    return ioctl(2, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}
#endif

namespace {

constexpr int fallbackwidth = 80;  // when the terminal does not say
constexpr int widestbar = 20;
constexpr int narrowestbar = 5;

// 0:07, 12:34, 1:02:03.
std::string clock(double seconds)
{
    const long total = seconds > 0.0 ? static_cast<long>(seconds + 0.5) : 0;
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

std::string bar(double part, int width)
{
    const int filled = static_cast<int>(part * width);
    return "[" + std::string(filled, '#') + std::string(width - filled, '.') + "] ";
}

}  // namespace

// A terminal that says it is dumb takes no controls.
static bool controlsallowed()
{
    const char* const term = std::getenv("TERM");
    return stderristerminal() && !(term && std::strcmp(term, "dumb") == 0);
}

progress startprogress(int total, std::uint32_t seed, bool always)
{
    progress bar;
    bar.mode = controlsallowed() ? progressmode::terminal : progressmode::plain;
    bar.always = always;
    bar.total = total;
    bar.start = bar.lastdraw = std::chrono::steady_clock::now();
    if (bar.mode == progressmode::terminal || always)
        std::fprintf(stderr, "formwright-evolve: seed %u\n", seed);
    bar.seed = seed;
    bar.seedsaid = bar.mode == progressmode::terminal || always;
    return bar;
}

bool progressdue(const progress& bar, int done)
{
    const auto since = std::chrono::steady_clock::now() - bar.lastdraw;
    switch (bar.mode) {
        case progressmode::off: return false;
        case progressmode::terminal: return done >= bar.total || since >= std::chrono::milliseconds(100);
        case progressmode::plain: return (bar.always && (!bar.drawn || done >= bar.total)) || since >= plaininterval;
    }
    return false;
}

std::string progressline(int done, int total, double best, double seconds, int columns)
{
    const double part = total > 0 ? static_cast<double>(done) / total : 1.0;
    const int percent = static_cast<int>(part * 100.0);
    const double rate = seconds > 0.0 ? done / seconds : 0.0;
    const std::string elapsed = clock(seconds);
    const std::string eta = done >= total ? "0:00" : rate > 0.0 ? clock((total - done) / rate) : "?";
    // From the fullest form to the barest, each as a head before the bar and a tail after.
    char forms[4][2][128];
    std::snprintf(forms[0][0], 128, "generation %d/%d ", done, total);
    std::snprintf(forms[0][1], 128, "%3d%%  best %.8f  %.0f gen/s  elapsed %s  ETA %s", percent, best, rate,
                  elapsed.c_str(), eta.c_str());
    std::snprintf(forms[1][0], 128, "gen %d/%d ", done, total);
    std::snprintf(forms[1][1], 128, "%d%% best %.8f %.0f/s %s ETA %s", percent, best, rate, elapsed.c_str(),
                  eta.c_str());
    std::snprintf(forms[2][0], 128, "gen %d/%d ", done, total);
    std::snprintf(forms[2][1], 128, "%d%% %s ETA %s", percent, elapsed.c_str(), eta.c_str());
    std::snprintf(forms[3][0], 128, "%d/%d ", done, total);
    std::snprintf(forms[3][1], 128, "ETA %s", eta.c_str());
    // The last column stays empty: writing into it wraps on some terminals.
    const int room = (columns > 0 ? columns : fallbackwidth) - 1;
    for (const auto& form : forms) {
        const std::string head = form[0], tail = form[1];
        const int spare = room - static_cast<int>(head.size() + tail.size());
        if (spare - 3 >= narrowestbar)
            return head + bar(part, spare - 3 < widestbar ? spare - 3 : widestbar) + tail;
        if (spare >= 0)
            return head + tail;
    }
    const std::string barest = std::string(forms[3][0]) + forms[3][1];
    return barest.substr(0, room > 0 ? room : 0);
}

std::string plainprogressline(int done, int total, const progressreading& reading, double seconds)
{
    const double rate = seconds > 0.0 ? done / seconds : 0.0;
    const std::string eta = done >= total ? "0:00" : rate > 0.0 ? clock((total - done) / rate) : "?";
    char best[64] = "", slowest[64] = "";
    // Before the first generation no record has been evaluated and no island has worked.
    if (done > 0) {
        std::snprintf(best, sizeof best, ", best %.8f", reading.best);
        if (reading.bestisland >= 0)
            std::snprintf(best + std::strlen(best), sizeof best - std::strlen(best), " (island %d)",
                          reading.bestisland);
        if (reading.slowestisland >= 0)
            std::snprintf(slowest, sizeof slowest, ", slowest island %d", reading.slowestisland);
    }
    char line[256];
    std::snprintf(line, sizeof line, "formwright-evolve: generation %d/%d (%d%%)%s, %.0f gen/s%s, elapsed %s, ETA %s",
                  done, total, total > 0 ? static_cast<int>(100.0 * done / total) : 100, best, rate, slowest,
                  clock(seconds).c_str(), eta.c_str());
    return line;
}

void showprogress(progress& bar, int done, const progressreading& reading)
{
    if (!progressdue(bar, done))
        return;
    const auto now = std::chrono::steady_clock::now();
    bar.lastdraw = now;
    bar.drawn = true;
    const double seconds = std::chrono::duration<double>(now - bar.start).count();
    if (bar.mode == progressmode::terminal) {
        const std::string line = progressline(done, bar.total, reading.best, seconds, terminalwidth());
        std::fprintf(stderr, "\r%s\033[K", line.c_str());
    } else {
        if (!bar.seedsaid)
            std::fprintf(stderr, "formwright-evolve: seed %u\n", bar.seed);
        bar.seedsaid = true;
        std::fprintf(stderr, "%s\n", plainprogressline(done, bar.total, reading, seconds).c_str());
    }
    std::fflush(stderr);
}

void endprogress(const progress& bar)
{
    if (bar.mode == progressmode::terminal)
        std::fputs("\r\033[K", stderr);
}
