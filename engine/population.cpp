// The population starts all zero: every individual equals the source shape.
#include "engine/population.h"

#include "engine/fitcache.h"
#include "engine/random.h"
#include "engine/run.h"

void randchrome(chrome& individual)
{
    individual.generation = 0;
    individual.fitness = 0.0;
    individual.anglefit = 0.0;
    individual.lengthfit = 0.0;
    for (vertex& g : individual.genes) {
        // A draw of 0 gives -2.5, a draw of 32767 gives 2.5.
        g.x = (rnd() - 0.5) * 5.0;
        g.y = (rnd() - 0.5) * 5.0;
        g.z = (rnd() - 0.5) * 5.0;
    }
}

void randgeneration(run& r)
{
    seedrandom(r.random);
    chrome* records = ownrecords(r);
    for (int k = 0; k < population; ++k)
        randchrome(records[k]);
    // Stored back so the run's next draws continue this sequence.
    r.random = randomstate();
    // The zeroed fit values don't belong to the new genes, so evalstale must take every slot.
    invalidatefits(r);
}
