// The records that arrive are placed like any other record written from outside the
// engine's operators, so they are evaluated before they are ranked.
#include "tools/evolve/islandmigration.h"

#include "engine/fitcache.h"
#include "engine/generation.h"

bool migrationdue(const run& r, int islands, int migrateevery, int migrants)
{
    return islands > 1 && migrants > 0 && r.iterations > 0 && r.iterations % migrateevery == 0;
}

void rankpopulation(run& r)
{
    evalstale(r);
    sortpopulation(r);
}

void takemigrants(run& r, const chrome* arrivals, int count)
{
    placerecords(r, population - count, count, arrivals);
    rankpopulation(r);
}
