// One frame of the loop: the overlay text, the diagram and the scene over a white
// background, presented, then the generation that continuous evolution runs.
#pragma once

#include "engine/run.h"

// Clears, moves light 1, draws text, diagram and scene, and swaps the buffers.
void drawframe(run& r);

// The same frame into the current context, flushed but not swapped: what drawframe shows,
// and what a snapshot reads back.
void renderframe(run& r);

// After the swap, while animation is set: at most the given number of generations, fewer
// once they have taken about a frame's time at 30 frames a second (one always runs);
// then updatetext.
void endframe(run& r, int generations = 1);

// A hook called at the end of every frame and after B and N; it does nothing.
void updatetext();
