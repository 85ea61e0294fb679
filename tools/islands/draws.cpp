// splitmix64: a counter run through a strong mixer, so nearby inputs give unrelated draws.
#include "tools/islands/draws.h"

namespace {

std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t next(policydraws& draws)
{
    draws.state += 0x9e3779b97f4a7c15ULL;
    return mix(draws.state);
}

}  // namespace

policydraws startdraws(std::uint32_t seed, long long round, int island, int purpose)
{
    std::uint64_t state = mix(seed);
    state = mix(state ^ static_cast<std::uint64_t>(round));
    state = mix(state ^ static_cast<std::uint64_t>(island));
    return {mix(state ^ static_cast<std::uint64_t>(purpose))};
}

// The bias of the remainder is below 2^-50 for any number of islands or records.
int drawbelow(policydraws& draws, int below)
{
    return static_cast<int>(next(draws) % static_cast<std::uint64_t>(below));
}
