// The generation cycle and its history ring.
#include "engine/generation.h"

#include <cstring>

#include "engine/fitness.h"
#include "engine/plan.h"
#include "engine/random.h"
#include "engine/ranking.h"
#include "engine/teamcycle.h"

static void recordhistory(run& r)
{
    const chrome& ranked = rankedrecord(r, 250);
    r.graph[r.gindex][0] = ranked.fitness;
    r.graph[r.gindex][1] = ranked.anglefit;
    r.graph[r.gindex][2] = ranked.lengthfit;
    r.gindex = (r.gindex + 1) % glength;
}

void nextgeneration(run& r)
{
    r.iterations += 1;
    if (teamsize(*r.crew) > 1) {
        teamgeneration(r);
    } else {
        evalstale(r);
        sortpopulation(r);
        seedrandom(r.random);
        crossgeneration(r);
        r.random = randomstate();
    }
    closeevaluationcount(r);
    recordhistory(r);
}

// The partner is drawn for every child, mutant or not, and addresses the population as
// it stands: it may be i itself, a child already bred, or the child's own slot. The plan
// is drawn first, then each child bred in order, so the draws are those of one pass.
void crossgeneration(run& r)
{
    ownrecords(r);
    childplan plan[hpopulation];
    drawplan(plan, r.settings);
    const std::uint32_t end = randomstate();
    for (int i = 0; i < hpopulation; ++i) {
        const int j = hpopulation + i;
        breedchild(plan[i], r.chromes[i], r.chromes[plan[i].partner], r.chromes[j], r.settings);
        invalidatefit(r, j);
    }
    seedrandom(end);
}

int compare(const void* p, const void* q)
{
    return comparefitness(static_cast<const chrome*>(p)->fitness, static_cast<const chrome*>(q)->fitness);
}

// Moves records along the cycles of the permutation: slot k receives the record of
// slot from[k]; one record per cycle waits in a spare.
static void permutechromes(chrome* chromes, const int* from)
{
    chrome spare;
    bool placed[population] = {};
    for (int start = 0; start < population; ++start) {
        if (placed[start] || from[start] == start)
            continue;
        std::memcpy(&spare, &chromes[start], sizeof spare);
        int k = start;
        while (from[k] != start) {
            std::memcpy(&chromes[k], &chromes[from[k]], sizeof(chrome));
            placed[k] = true;
            k = from[k];
        }
        std::memcpy(&chromes[k], &spare, sizeof spare);
        placed[k] = true;
    }
}

void sortpopulation(run& r)
{
    ownrecords(r);
    double key[population];
    int order[population], scratch[population];
    for (int k = 0; k < population; ++k)
        key[k] = r.chromes[k].fitness;
    rankorder(key, population, order, scratch);
    permutechromes(r.chromes, order);
    permutefits(r, order);
}

void resetengine(run& r)
{
    r.pool.reset();
    std::memset(r.chromes, 0, sizeof(chrome) * population);
    r.fitcache = fitcachestate{};
    r.iterations = 0;
    std::memset(r.graph, 0, sizeof r.graph);
    r.gindex = 0;
}
