// What the overlay text costs per frame: the same lines drawn from the font's display
// lists and from the cached glyphs; the overlay and the whole frame against an empty one.
#include <benchmark/benchmark.h>

#include "viewer/opengl.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/fitness.h"
#include "engine/restart.h"
#include "geometry/settings.h"
#include "runtime/team.h"
#include "geometry/shapes.h"
#include "tests/drawntext.h"
#include "viewer/diagram.h"
#include "viewer/frame.h"
#include "viewer/glcontext.h"
#include "viewer/panels.h"
#include "viewer/platform.h"
#include "viewer/screen.h"
#include "viewer/text.h"

namespace {

std::vector<drawnline> overlaylines;

// The run every benchmark draws: the benchmarks take no arguments of their own.
run& benchrun()
{
    static run r;
    return r;
}

// The 57 lines of a frame with the instruction list shown, plus the diagram's six labels.
void recordoverlay()
{
    run& r = benchrun();
    r.settings.instruct = true;
    overlaylines = recordlines([&r] {
        drawinstructions(r.settings);
        drawpanels(r);
        drawdiagram(r);
    });
}

void clearframe()
{
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void countlines(benchmark::State& state)
{
    std::size_t glyphs = 0;
    for (const drawnline& line : overlaylines)
        glyphs += line.text.size();
    state.counters["lines"] = static_cast<double>(overlaylines.size());
    state.counters["glyphs"] = static_cast<double>(glyphs);
}

// One line of length glyphs, drawn 63 times a frame: the slope over length is the cost
// of a glyph, the rest the cost of placing and finishing a line.
template <bool fromlists>
void BM_Lines(benchmark::State& state)
{
    const std::string text(static_cast<std::size_t>(state.range(0)), 'e');
    for (auto _ : state) {
        for (int i = 0; i < 63; ++i) {
            if (fromlists) {
                PositionText(30, 5 + 15 * (i % 30));
                glPushAttrib(GL_LIST_BIT);
                glListBase(g_FontListID);
                glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
                glPopAttrib();
            } else {
                glDrawText(30, 5 + 15 * (i % 30), "%s", text.c_str());
            }
        }
        glFinish();
    }
}

void BM_OverlayTextFromLists(benchmark::State& state)
{
    for (auto _ : state) {
        for (const drawnline& line : overlaylines) {
            PositionText(line.x, line.y);
            glPushAttrib(GL_LIST_BIT);
            glListBase(g_FontListID);
            glCallLists(static_cast<GLsizei>(line.text.size()), GL_UNSIGNED_BYTE, line.text.data());
            glPopAttrib();
        }
        glFinish();
    }
    countlines(state);
}

void BM_OverlayTextFromCachedGlyphs(benchmark::State& state)
{
    for (auto _ : state) {
        for (const drawnline& line : overlaylines)
            glDrawText(line.x, line.y, "%s", line.text.c_str());
        glFinish();
    }
    countlines(state);
}

// Nothing drawn: the clear, the light and the swap every frame pays.
void BM_EmptyFrame(benchmark::State& state)
{
    for (auto _ : state) {
        clearframe();
        movelight(benchrun().settings.rotz);
        glFlush();
        swapbuffers();
        glFinish();
    }
}

void BM_OverlayFrameWithHelpList(benchmark::State& state)
{
    run& r = benchrun();
    r.settings.instruct = true;
    for (auto _ : state) {
        clearframe();
        movelight(r.settings.rotz);
        drawinstructions(r.settings);
        drawpanels(r);
        drawdiagram(r);
        glFlush();
        swapbuffers();
        glFinish();
    }
}

// The program's frame with the help list shown and continuous evolution on.
void BM_WholeFrameWithHelpListAndEvolution(benchmark::State& state)
{
    run& r = benchrun();
    restart(r, 1);
    r.settings.instruct = true;
    r.settings.animation = true;
    for (auto _ : state) {
        drawframe(r);
        glFinish();
        endframe(r);
    }
    r.settings.animation = false;
}

BENCHMARK(BM_OverlayTextFromLists)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlayTextFromCachedGlyphs)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Lines, true)->Arg(1)->Arg(33)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Lines, false)->Arg(1)->Arg(33)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlayFrameWithHelpList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrameWithHelpListAndEvolution)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    initnormals();
    resizeteam(*benchrun().crew, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    if (!readdesktop(screen) || !openwindow(screen, false)) {
        std::fprintf(stderr, "text_bench: %s\n", platformerror());
        return 1;
    }
    EnableOpenGL();
    recordoverlay();
    benchmark::RunSpecifiedBenchmarks();
    DisableOpenGL();
    closewindow();
    benchmark::Shutdown();
    return 0;
}
