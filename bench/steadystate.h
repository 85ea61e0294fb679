// The population the engine's benchmarks start from: randomized, then a few hundred
// generations on, where the fitness climbs slowly and a generation costs what it will.
#pragma once

#include "engine/run.h"

// Restarts r with seed 1 and breeds it there on a team of threads, which it keeps.
void steadystate(run& r, int threads);
