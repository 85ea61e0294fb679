// The generation cycle and its history ring.
#include "engine/generation.h"

#include <cstring>

#include "engine/fitness.h"
#include "engine/operators.h"
#include "engine/random.h"
#include "engine/ranking.h"
#include "engine/teamcycle.h"
#include "runtime/team.h"
#include "geometry/settings.h"

int iterations = 0;
double graph[glength][3];
int gindex = 0;

void nextgeneration()
{
    iterations += 1;
    if (teamsize(defaultteam()) > 1 && 2 * hpopulation == population) {
        teamgeneration();
    } else {
        evalstale();
        sortpopulation();
        crossgeneration();
    }
    closeevaluationcount();
    const chrome& ranked = chromes[250];
    graph[gindex][0] = ranked.fitness;
    graph[gindex][1] = ranked.anglefit;
    graph[gindex][2] = ranked.lengthfit;
    gindex = (gindex + 1) % glength;
}

// The partner is drawn for every child, mutant or not, and addresses the population as
// it stands: it may be i itself, a child already bred, or the child's own slot.
void crossgeneration()
{
    int j = hpopulation;
    void (*crossover)(chrome&, chrome&, chrome&) = cross ? crosschrome : blendchrome;
    for (int i = 0; i < hpopulation; ++i) {
        const int partner = randint() % population;
        const int choice = randint() % 100;
        if (choice >= mutation)
            crossover(chromes[i], chromes[partner], chromes[j]);
        else if (mutants)
            mutatechrome(chromes[i], chromes[j]);
        else
            mutatechrome2(chromes[i], chromes[j]);
        invalidatefit(j);
        j += 1;
    }
}

int compare(const void* p, const void* q)
{
    return comparefitness(static_cast<const chrome*>(p)->fitness, static_cast<const chrome*>(q)->fitness);
}

// Moves records along the cycles of the permutation: slot k receives the record of
// slot from[k]; one record per cycle waits in a spare.
static void permutechromes(const int* from)
{
    static chrome spare;
    static bool placed[population];
    std::memset(placed, 0, sizeof placed);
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

void sortpopulation()
{
    static double key[population];
    static int order[population], scratch[population];
    for (int k = 0; k < population; ++k)
        key[k] = chromes[k].fitness;
    rankorder(key, population, order, scratch);
    permutechromes(order);
    permutefits(order);
}

void resetengine()
{
    std::memset(chromes, 0, sizeof(chrome) * population);
    restorefitcache(fitcachestate{});
    iterations = 0;
    std::memset(graph, 0, sizeof graph);
    gindex = 0;
}
