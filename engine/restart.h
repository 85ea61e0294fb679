// One way back to the start for everything that runs the engine more than once: the
// tool's run, the tests and the benchmarks.
#pragma once

#include <cstdint>

#include "engine/run.h"

// Settings at their start values, zero population, count and history, the reference
// normals computed, and the run's random source seeded with seed.
void restart(run& r, std::uint32_t seed);
