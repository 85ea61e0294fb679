// The population starts all zero: every individual equals the source shape.
#include "engine/population.h"

#include "engine/fitness.h"
#include "engine/random.h"

int hpopulation = 500;
chrome chromes[population];

void randchrome(chrome& individual)
{
    individual.generation = 0;
    individual.fitness = 0.0;
    individual.anglefit = 0.0;
    individual.lengthfit = 0.0;
    for (vertex& g : individual.genes) {
        g.x = (rnd() - 0.5) * 5.0;
        g.y = (rnd() - 0.5) * 5.0;
        g.z = (rnd() - 0.5) * 5.0;
    }
}

void randgeneration()
{
    for (chrome& c : chromes)
        randchrome(c);
    invalidatefits();
}
