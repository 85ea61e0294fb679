// Puts a run and the reference normals back where the program starts them.
#include "engine/restart.h"

#include "engine/generation.h"
#include "geometry/shapes.h"

void restart(run& r, std::uint32_t seed)
{
    r.settings = startvalues;
    resetengine(r);
    initnormals();
    r.random = seed;
}
