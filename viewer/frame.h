// One frame of the loop: the overlay text, the diagram and the scene over a white
// background, presented, then the generation that continuous evolution runs.
#pragma once

#include <chrono>

#include "engine/run.h"
#include "formats/historyrows.h"

// How long a frame's evolution may take: a frame's time at 30 frames a second, so that
// keys, a close request and Escape wait no longer than that, whatever the count.
constexpr std::chrono::microseconds evolutiontime(1000000 / 30);

// Clears, moves light 1, draws text, diagram and scene, and swaps the buffers.
void drawframe(run& r);

// The same frame into the current context, flushed but not swapped: what drawframe shows,
// and what a snapshot reads back.
void renderframe(run& r);

// After the swap, while animation is set: at most the given number of generations, fewer
// once they have taken the time allowed (one always runs), each with breed; then updatetext.
void endframe(run& r, int generations = 1, std::chrono::microseconds allowed = evolutiontime,
              historyseries* series = nullptr);

// One generation of the window's (key T and continuous evolution): the engine's, then its
// row of the run's history series when the session keeps one (series not null).
void breed(run& r, historyseries* series);

// A hook called at the end of every frame and after B and N; it does nothing.
void updatetext();
