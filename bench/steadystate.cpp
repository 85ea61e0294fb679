/*
 * Brings a run to a repeatable population: restarted, given its team, randomized, then bred 300
 * generations.
 */
#include "bench/steadystate.h"

#include "engine/generation.h"
#include "engine/population.h"
#include "engine/restart.h"
#include "runtime/team.h"

void steadystate(run& r, int threads)
{
    restart(r, 1);
    resizeteam(*r.crew, threads);
    randgeneration(r);
    for (int g = 0; g < 300; ++g)
        nextgeneration(r);
}
