// The records that arrive are marked for evaluation like any other record written from
// outside the engine's operators.
#include "tools/islands/migration.h"

#include <numeric>

#include "engine/fitcache.h"
#include "engine/generation.h"
#include "tools/islands/draws.h"

namespace {

constexpr int emigrantpurpose = 2;

}  // namespace

bool migrationdue(int islands, int migrateevery, int migrants)
{
    return islands > 1 && migrants > 0 && migrateevery > 0 && iterations > 0 && iterations % migrateevery == 0;
}

long long migrationround(int migrateevery)
{
    return iterations / migrateevery;
}

void rankpopulation()
{
    evalstale();
    sortpopulation();
}

// A partial Fisher-Yates shuffle of the ranks: count different ones, in the order drawn.
void chooseemigrants(migratepolicy policy, int count, std::uint32_t seed, int island, long long round, chrome* leaving)
{
    if (policy == migratepolicy::best) {
        for (int k = 0; k < count; ++k)
            leaving[k] = chromes[k];
        return;
    }
    int ranks[population];
    std::iota(ranks, ranks + population, 0);
    policydraws draws = startdraws(seed, round, island, emigrantpurpose);
    for (int k = 0; k < count; ++k) {
        const int pick = k + drawbelow(draws, population - k);
        std::swap(ranks[k], ranks[pick]);
        leaving[k] = chromes[ranks[k]];
    }
}

void takemigrants(const chrome* arrivals, int count)
{
    for (int k = 0; k < count; ++k) {
        const int slot = population - count + k;
        chromes[slot] = arrivals[k];
        invalidatefit(slot);
    }
    rankpopulation();
}
