// The records that arrive are marked for evaluation like any other record written from
// outside the engine's operators.
#include "tools/islands/migration.h"

#include "engine/fitcache.h"
#include "engine/generation.h"

bool migrationdue(int islands, int migrateevery, int migrants)
{
    return islands > 1 && migrants > 0 && iterations > 0 && iterations % migrateevery == 0;
}

void rankpopulation()
{
    evalstale();
    sortpopulation();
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
