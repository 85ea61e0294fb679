// Puts the engine and the settings back where the program starts them.
#include "engine/restart.h"

#include "engine/generation.h"
#include "engine/random.h"
#include "geometry/settings.h"
#include "geometry/shapes.h"

void restart(std::uint32_t seed)
{
    resetsettings();
    resetengine();
    initnormals();
    seedrandom(seed);
}
