// The population starts all zero: every individual equals the source shape.
#include "engine/population.h"

#include "engine/fitness.h"
#include "engine/random.h"

int hpopulation = 500;
static chrome buffers[2][population];
chrome* chromes = buffers[0];

chrome* sparepopulation()
{
    return chromes == buffers[0] ? buffers[1] : buffers[0];
}

void swappopulation()
{
    chromes = sparepopulation();
}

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
    for (chrome& c : allchromes())
        randchrome(c);
    invalidatefits();
}
