// The random choices of the archipelago's shape and its migrants: drawn from the run's
// seed, the migration's number and the island, so every island can work out any
// island's choice alone, and a run repeats. The engine's own random state is untouched.
#pragma once

#include <cstdint>

struct policydraws {
    std::uint64_t state;
};

// A different sequence for each seed, migration, island and purpose.
policydraws startdraws(std::uint32_t seed, long long round, int island, int purpose);

// A whole number from 0 to below - 1; below is at least 1.
int drawbelow(policydraws& draws, int below);
