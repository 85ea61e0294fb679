// Counting generations from the run's own count, not from this process's start, makes a
// resumed run checkpoint at the generations an unbroken one would.
#include "tools/evolve/checkpointclock.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

constexpr double week = 7 * 24 * 3600.0;

}  // namespace

bool readcheckpointinterval(const std::string& text, checkpointinterval& interval, std::string& why)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    long long count = 0;
    const auto whole = std::from_chars(begin, end, count);
    // A duration such as "30s" stops at its letter and falls through to the second parse. So does
    // a whole number too large for long long, which is then refused for having no unit.
    if (!text.empty() && whole.ptr == end && whole.ec == std::errc()) {
        if (count < 1 || count > INT_MAX) {
            why = text + " is outside 1 to " + std::to_string(INT_MAX) + " generations";
            return false;
        }
        interval = {static_cast<int>(count), 0.0};
        return true;
    }
    double amount = 0.0;
    const auto real = std::from_chars(begin, end, amount);
    // Exactly one character must follow the number, which also keeps real.ptr from being read at
    // the end of the text: "5m" gives 60, while "5ms" and "5.5" give 0 and are refused below.
    const double unit = real.ptr + 1 != end ? 0.0
                        : *real.ptr == 's'  ? 1.0
                        : *real.ptr == 'm'  ? 60.0
                        : *real.ptr == 'h'  ? 3600.0
                                            : 0.0;
    // from_chars also accepts "inf" and "nan", so the amount is checked for being finite.
    if (text.empty() || real.ec != std::errc() || unit == 0.0 || !std::isfinite(amount)) {
        why = "'" + text + "' is not a number of generations or a duration such as 30s, 5m or 2h";
        return false;
    }
    if (!(amount > 0.0) || amount * unit > week) {
        why = text + " is not above 0 and at most a week";
        return false;
    }
    interval = {0, amount * unit};
    return true;
}

std::string checkpointintervaltext(const checkpointinterval& interval)
{
    if (interval.generations > 0)
        return std::to_string(interval.generations) + " generations";
    char text[32];
    // Only whole minutes are shown as minutes: 90 seconds gives "90s", and two hours give "120m".
    const bool minutes = std::fmod(interval.seconds, 60.0) == 0.0;
    std::snprintf(text, sizeof text, "%g%s", minutes ? interval.seconds / 60.0 : interval.seconds, minutes ? "m" : "s");
    return text;
}

checkpointclock startcheckpointclock(const checkpointinterval& interval)
{
    // The first duration counts from this moment, and -1 matches no generation count, so a run
    // that never wrote a checkpoint still gets its final one.
    return {interval, std::chrono::steady_clock::now(), -1};
}

bool checkpointdue(const checkpointclock& clock, int iterations)
{
    if (clock.interval.generations > 0)
        return iterations % clock.interval.generations == 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - clock.last).count() >=
           clock.interval.seconds;
}

void markcheckpoint(checkpointclock& clock, int iterations)
{
    // Both fields are set whichever kind of interval is used: checkpointdue reads the time for
    // durations, and finalcheckpointdue compares the generation in either case.
    clock.last = std::chrono::steady_clock::now();
    clock.written = iterations;
}

bool finalcheckpointdue(const checkpointclock& clock, int iterations)
{
    return clock.written != iterations;
}
