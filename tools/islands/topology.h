// The archipelago's shape: which islands each island's migrants go to at a migration.
// Every island works out the whole shape alone, so the transport needs no agreement
// beyond the records themselves.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/islands/policy.h"

// The islands island sends to at migration round, in increasing order.
std::vector<int> destinations(topology shape, int island, int islands, std::uint32_t seed, long long round);

// The islands that send to island at migration round, in increasing order.
std::vector<int> sources(topology shape, int island, int islands, std::uint32_t seed, long long round);

// The most islands that can send to one island at one migration.
int mostsources(topology shape, int islands);
