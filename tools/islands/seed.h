// The seed of each island's random generator, from the run's seed and the island's number.
#pragma once

#include <cstdint>

// Island 0 keeps the run's seed, so one island repeats a run without islands; the others
// get a mixed value, so that no two islands' generators start on nearby states.
std::uint32_t islandseed(std::uint32_t seed, int island);
