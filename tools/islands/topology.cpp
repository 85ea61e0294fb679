// Each shape as a rule on island numbers; sources are the islands whose destinations
// name the island, so the two never disagree.
#include "tools/islands/topology.h"

#include "tools/islands/draws.h"

namespace {

// Differs from the 2 that migration.cpp passes to startdraws, which keeps the two uses distinct
// for the same seed, round and island.
constexpr int topologypurpose = 1;

int randomdestination(int island, int islands, std::uint32_t seed, long long round)
{
    policydraws draws = startdraws(seed, round, island, topologypurpose);
    // The offset runs from 1 to islands - 1, so an island never draws itself: island 2 of 4
    // reaches 3, 0 or 1.
    return (island + 1 + drawbelow(draws, islands - 1)) % islands;
}

}  // namespace

std::vector<int> destinations(topology shape, int island, int islands, std::uint32_t seed, long long round)
{
    // A lone island would otherwise be its own ring neighbour, and the random shape would draw
    // below 0.
    if (islands < 2)
        return {};
    switch (shape) {
        case topology::ring: return {(island + 1) % islands};
        case topology::random: return {randomdestination(island, islands, seed, round)};
        case topology::full: break;
    }
    std::vector<int> all;
    for (int other = 0; other < islands; ++other)
        if (other != island)
            all.push_back(other);
    return all;
}

std::vector<int> sources(topology shape, int island, int islands, std::uint32_t seed, long long round)
{
    std::vector<int> from;
    for (int other = 0; other < islands; ++other) {
        if (other == island)
            continue;
        // Repeats the other island's own draw, so seed and round must match on every island, or a
        // receive would wait for records nobody sends.
        for (int to : destinations(shape, other, islands, seed, round))
            if (to == island)
                from.push_back(other);
    }
    return from;
}

int mostsources(topology shape, int islands)
{
    if (islands < 2)
        return 0;
    // Under random, all the others may draw the same island.
    return shape == topology::ring ? 1 : islands - 1;
}
