// The engine's generator is a linear congruential one: states that differ by a small
// amount give related sequences, so seed + island would tie neighbours together.
#include "tools/islands/seed.h"

// A 32-bit finalising mix (xor-shift and multiply rounds): every input bit reaches every
// output bit, and distinct inputs stay distinct.
static std::uint32_t mix(std::uint32_t value)
{
    value ^= value >> 16;
    value *= 0x85EBCA6Bu;
    value ^= value >> 13;
    value *= 0xC2B2AE35u;
    value ^= value >> 16;
    return value;
}

std::uint32_t islandseed(std::uint32_t seed, int island)
{
    if (island == 0)
        return seed;
    return mix(seed ^ mix(static_cast<std::uint32_t>(island) * 0x9E3779B9u));
}
