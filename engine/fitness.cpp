// Fitness of an individual: the weighted sum of its angle and length fit, each a sum of
// per-face terms computed in the 8-lane batch.
#include "engine/fitness.h"

#include "engine/lanes.h"
#include "runtime/startteam.h"

void storefit(chrome& c, double anglefit, double lengthfit)
{
    c.anglefit = anglefit;
    c.lengthfit = lengthfit;
    c.fitness = factor_angle * anglefit + factor_length * lengthfit;
}

void evalchrome(chrome& individual)
{
    preparefaces();
    chrome* one = &individual;
    evalrecords(&one, 1);
}

void evalgeneration()
{
    static chrome* all[population];
    for (int k = 0; k < population; ++k)
        all[k] = &chromes[k];
    evalrecordsparallel(all, population);
}

void setevalthreads(int count)
{
    resizeteam(defaultteam(), count);
}

int evalthreads()
{
    return teamsize(defaultteam());
}
