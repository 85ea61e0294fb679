// Median frame times in the program's own window: an empty frame (clear and swap), the
// default frame, the frame with continuous evolution on, the same with the key list
// shown, and with the run's history series kept (as --save-on-exit keeps it; in the
// first 2048 generations, which these are, every generation adds its row). The loop's
// fixed 1 ms sleep is left out: it is a pause, not work.
#include "viewer/opengl.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/benchhelp.h"
#include "bench/median.h"
#include "engine/fitness.h"
#include "engine/generation.h"
#include "formats/generationrow.h"
#include "geometry/settings.h"
#include "geometry/shapes.h"
#include "runtime/team.h"
#include "viewer/frame.h"
#include "viewer/glcontext.h"
#include "viewer/platform.h"
#include "viewer/screen.h"

namespace {

using clock_type = std::chrono::steady_clock;

void emptyframe(run& /*r*/, historyseries* /*series*/)
{
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
    swapbuffers();
}

void fullframe(run& r, historyseries* series)
{
    drawframe(r);
    endframe(r, 1, evolutiontime, series);
}

struct framecase {
    const char* name;
    bool animation, instruct;
    void (*frame)(run& r, historyseries* series);
    historyseries* series;
    std::vector<double> times;
};

// Each case runs a batch in turn, round after round, so that a change of machine load
// falls on all of them alike.
void measure(run& r, std::array<framecase, 5>& cases, int rounds, int batch)
{
    for (int round = 0; round < rounds; ++round) {
        for (framecase& c : cases) {
            r.settings.animation = c.animation;
            r.settings.instruct = c.instruct;
            for (int i = 0; i < batch; ++i) {
                const auto start = clock_type::now();
                c.frame(r, c.series);
                c.times.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - start).count());
                windowmessage ignored;
                while (peekmessage(ignored)) {
                }
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (askedforhelp(argc, argv,
                     "Usage: frame_bench\n"
                     "Median frame times in the program's own full-screen window; needs an X display\n"
                     "(scripts/with-xvfb.sh build/bench/frame_bench).\n"))
        return 0;
    run r;
    r.random = 1;
    resizeteam(*r.crew, 1);  // as the program runs
    initnormals();
    if (!readdesktop(screen) || !openwindow(screen, true)) {
        std::fprintf(stderr, "frame_bench: %s\n", platformerror());
        closewindow();
        return 1;
    }
    EnableOpenGL();
    placetopmost(screen);

    historyseries series = startseries(0, false);
    std::array<framecase, 5> cases = {{
        {"empty frame (clear + swap)", false, false, emptyframe, nullptr, {}},
        {"default frame", false, false, fullframe, nullptr, {}},
        {"evolution on", true, false, fullframe, nullptr, {}},
        {"evolution on, key list shown", true, true, fullframe, nullptr, {}},
        {"evolution on, history kept", true, false, fullframe, &series, {}},
    }};
    measure(r, cases, 2, 20);  // warm-up: caches, glyphs, the evaluation threads
    for (framecase& c : cases)
        c.times.clear();
    measure(r, cases, 20, 25);

    const double empty = median(cases[0].times);
    std::printf("%dx%d, %d evaluation threads, %zu frames per case\n", screen.right, screen.bottom, teamsize(*r.crew),
                cases[0].times.size());
    for (const framecase& c : cases)
        std::printf("%-30s median %7.3f ms  %5.2f x empty\n", c.name, median(c.times), median(c.times) / empty);

    DisableOpenGL();
    closewindow();
    return 0;
}
