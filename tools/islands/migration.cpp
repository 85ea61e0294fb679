// The records that arrive are placed like any other record written from outside the
// engine's operators, so they are evaluated before they are ranked.
#include "tools/islands/migration.h"

#include <numeric>

#include "engine/fitcache.h"
#include "engine/generation.h"
#include "tools/islands/draws.h"

namespace {

constexpr int emigrantpurpose = 2;

}  // namespace

bool migrationdue(const run& r, int islands, int migrateevery, int migrants)
{
    return islands > 1 && migrants > 0 && migrateevery > 0 && r.iterations > 0 && r.iterations % migrateevery == 0;
}

long long migrationround(const run& r, int migrateevery)
{
    return r.iterations / migrateevery;
}

void rankpopulation(run& r)
{
    evalstale(r);
    sortpopulation(r);
}

// A partial Fisher-Yates shuffle of the ranks: count different ones, in the order drawn.
void chooseemigrants(const run& r, migratepolicy policy, int count, std::uint32_t seed, int island, long long round,
                     chrome* leaving)
{
    if (policy == migratepolicy::best) {
        for (int k = 0; k < count; ++k)
            leaving[k] = rankedrecord(r, k);
        return;
    }
    int ranks[population];
    std::iota(ranks, ranks + population, 0);
    policydraws draws = startdraws(seed, round, island, emigrantpurpose);
    for (int k = 0; k < count; ++k) {
        const int pick = k + drawbelow(draws, population - k);
        std::swap(ranks[k], ranks[pick]);
        leaving[k] = rankedrecord(r, ranks[k]);
    }
}

void takemigrants(run& r, const chrome* arrivals, int count)
{
    placerecords(r, population - count, count, arrivals);
    rankpopulation(r);
}
