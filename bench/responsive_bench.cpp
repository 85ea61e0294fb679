// Evolution in the program's own window and loop at several --generations-per-frame
// counts: generations per second, and the worst delay from a key to its effect. A key
// that arrives just after the loop looked for messages waits for the rest of that turn
// (frame, evolution, the 1 ms sleep), is taken, and shows in the next frame; so the worst
// delay is the longest turn followed by the next frame's drawing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/benchhelp.h"
#include "bench/median.h"
#include "runtime/startteam.h"
#include "engine/generation.h"
#include "engine/population.h"
#include "engine/random.h"
#include "geometry/settings.h"
#include "geometry/shapes.h"
#include "viewer/frame.h"
#include "viewer/glcontext.h"
#include "viewer/platform.h"
#include "viewer/screen.h"

namespace {

using clock_type = std::chrono::steady_clock;

double since(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

struct countcase {
    int generationsperframe = 1;
    double seconds = 0;
    long generations = 0;
    std::vector<double> turns;   // seconds per turn of the loop
    std::vector<double> delays;  // seconds from a key to the frame that shows it, at worst, per turn
};

countcase startcase(int generationsperframe)
{
    countcase c;
    c.generationsperframe = generationsperframe;
    return c;
}

// The program's loop, as application.cpp runs it, for a while; the team as the program
// chooses it for the count.
void runloop(run& r, countcase& c, double seconds)
{
    startteam(defaultteam(), c.generationsperframe > 1 ? autoteam : 1);
    r.settings.animation = true;
    const int before = r.iterations;
    const auto start = clock_type::now();
    double previousturn = 0;
    while (since(start) < seconds) {
        windowmessage ignored;
        while (peekmessage(ignored)) {
        }
        const auto turn = clock_type::now();
        drawframe(r);
        const double drawn = since(turn);
        if (previousturn > 0)
            c.delays.push_back(previousturn + drawn);
        endframe(r, c.generationsperframe);
        sleepms(1);
        previousturn = since(turn);
        c.turns.push_back(previousturn);
    }
    c.seconds += since(start);
    c.generations += r.iterations - before;
    r.settings.animation = false;
}

std::string loadaverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return in ? one + " " + five + " " + fifteen : "unknown";
}

}  // namespace

int main(int argc, char** argv)
{
    if (askedforhelp(argc, argv,
                     "Usage: responsive_bench\n"
                     "Generations per second and the worst delay from a key to its effect in the\n"
                     "program's own window; needs an X display (scripts/with-xvfb.sh).\n"))
        return 0;
    run r;
    r.random = 1;
    initnormals();
    if (!readdesktop(screen) || !openwindow(screen, true)) {
        std::fprintf(stderr, "responsive_bench: %s\n", platformerror());
        closewindow();
        return 1;
    }
    EnableOpenGL();
    placetopmost(screen);
    randgeneration(r);

    std::vector<countcase> cases;
    for (int count : {1, 10, 100, 1000, 100000})
        cases.push_back(startcase(count));
    const std::string loadbefore = loadaverage();
    // Round after round each count runs in turn, so that a change of the machine's load
    // falls on all of them alike; the first round warms caches and threads and is not counted.
    constexpr int rounds = 5;
    constexpr double secondsperrun = 1.5;
    for (int round = 0; round < rounds; ++round)
        for (countcase& c : cases) {
            countcase warmup = startcase(c.generationsperframe);
            runloop(r, round == 0 ? warmup : c, secondsperrun);
        }

    std::printf("%dx%d window, %d rounds of %.1f s per count, load average %s before, %s after\n", screen.right,
                screen.bottom, rounds - 1, secondsperrun, loadbefore.c_str(), loadaverage().c_str());
    // The worst delay on a shared machine is the turn the system took the processor from;
    // the 99th percentile shows what the loop itself costs.
    std::printf("%-8s %12s %10s %8s %13s %15s %15s\n", "N", "generations", "per s", "x N=1", "median turn",
                "key delay p99", "key delay max");
    const double single = cases[0].generations / cases[0].seconds;
    for (countcase& c : cases) {
        const double rate = c.generations / c.seconds;
        std::sort(c.delays.begin(), c.delays.end());
        const double p99 = c.delays[c.delays.size() * 99 / 100];
        std::printf("%-8d %12ld %10.1f %8.2f %10.1f ms %12.1f ms %12.1f ms\n", c.generationsperframe, c.generations,
                    rate, rate / single, 1000 * median(c.turns), 1000 * p99, 1000 * c.delays.back());
    }

    DisableOpenGL();
    closewindow();
    return 0;
}
