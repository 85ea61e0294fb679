// The Wavefront OBJ file of the evolved surface, for other 3D programs.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/run.h"

struct objheader {
    std::uint32_t seed;
    int generations;
};

// The best individual as object "best"; with all, also "source" and "target".
void writeobj(std::FILE* file, const objheader& header, const run& r, bool all);
