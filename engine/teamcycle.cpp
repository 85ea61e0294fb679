// The children are cut into as many groups of whole lane batches as the team has
// members, and the survivors into as many groups; each chunk of work is one group, taken
// by whichever member is free. A rank does not depend on the groups, so neither does
// any result.
// The phases, each starting when the one before is done:
//   1. evaluate the stale records, a lane batch a chunk; one chunk draws the breeding plan;
//   2. per group: read the keys, check the survivors are in order and no key is NaN,
//      sort the group's children into a run; if a key is NaN or the survivors are out
//      of order, the group that finishes last sorts the plain way;
//   3. per group: place each record at its rank, found by counting the fitter records in
//      the sorted survivors and in every run, in the spare population: a survivor whole,
//      a record placed among the children only its header;
//   4. per group: breed the children into the spare population, those that read no
//      other new child first; a child whose partner is an earlier new child waits for it.
//      The spare population then becomes the population.
#include "engine/teamcycle.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/fitness.h"
#include "engine/lanes.h"
#include "engine/operators.h"
#include "engine/plan.h"
#include "engine/random.h"
#include "engine/ranking.h"
#include "runtime/team.h"
#include "geometry/settings.h"

namespace {

constexpr int mostgroups = 16;
int groups;

struct range {
    int first, end;
};

chrome* stale[population];
int stalecount;
childplan plan[population];
std::uint32_t planstart, planend;  // the caller's random state before and after the plan
double key[population];
int runs[population];       // per group of children, its slots sorted by key
double runkey[population];  // the keys of runs, in the same places
int order[population], scratch[population];
std::atomic<bool> plainsort;
std::atomic<int> sortedgroups;
chrome* next;          // the spare population, where this generation is built
int from[population];  // the slot of chromes whose record is sorted to each rank
std::atomic<unsigned> bred[population];
unsigned stamp;

range childranges[mostgroups];

range childgroup(int g)
{
    return childranges[g];
}

range splitchildren(int g)
{
    const int batches = (hpopulation + lanes - 1) / lanes;
    const int first = batches * g / groups * lanes, end = batches * (g + 1) / groups * lanes;
    return {hpopulation + std::min(first, hpopulation), hpopulation + std::min(end, hpopulation)};
}

range survivorgroup(int g)
{
    return {hpopulation * g / groups, hpopulation * (g + 1) / groups};
}

// Chunk 0 draws the plan while the others evaluate, on whichever thread takes it.
void evaluate(void* /*work*/, int chunk) noexcept
{
    if (chunk == 0) {
        seedrandom(planstart);
        drawplan(plan);
        planend = randomstate();
        return;
    }
    const int first = (chunk - 1) * lanes;
    evalrecords(stale + first, std::min(lanes, stalecount - first));
}

void sortgroup(void* /*work*/, int g) noexcept
{
    const range survivors = survivorgroup(g), children = childgroup(g);
    bool plain = false;
    for (int k = survivors.first; k < survivors.end; ++k) {
        key[k] = chromes[k].fitness;
        plain = plain || std::isnan(key[k]) || (k + 1 < hpopulation && chromes[k + 1].fitness > key[k]);
    }
    for (int k = children.first; k < children.end; ++k) {
        key[k] = chromes[k].fitness;
        plain = plain || std::isnan(key[k]);
        runs[k] = k;
    }
    std::stable_sort(runs + children.first, runs + children.end, [](int a, int b) { return key[a] > key[b]; });
    for (int p = children.first; p < children.end; ++p)
        runkey[p] = key[runs[p]];
    if (plain)
        plainsort.store(true);
    // The last group sorted falls back to the plain sort if any group asked for it.
    if (sortedgroups.fetch_add(1) + 1 == groups && plainsort.load())
        rankorder(key, population, order, scratch);
}

// A count of the keys of one sorted run that are above x, or at least x, for x taken in
// non-increasing order: each count goes on from where the one before stopped, so placing
// a group walks every run once instead of searching it for every record.
struct runcount {
    const double *first, *at, *end;
    bool atleast;
};

runcount startcount(const double* first, const double* end, bool atleast, double x)
{
    const double* at = atleast ? std::partition_point(first, end, [x](double c) { return c >= x; })
                               : std::partition_point(first, end, [x](double c) { return c > x; });
    return {first, at, end, atleast};
}

runcount startrun(int g, bool atleast, double x)
{
    const range r = childgroup(g);
    return startcount(runkey + r.first, runkey + r.end, atleast, x);
}

int countto(runcount& c, double x)
{
    if (c.atleast)
        while (c.at < c.end && *c.at >= x)
            ++c.at;
    else
        while (c.at < c.end && x < *c.at)
            ++c.at;
    return static_cast<int>(c.at - c.first);
}

// A survivor is copied whole; a record sorted among the children leaves only its header,
// which its slot's child starts from, and stays where it is for the genes a child reads.
void placeat(int rank, int slot)
{
    from[rank] = slot;
    std::memcpy(&next[rank], &chromes[slot], rank < hpopulation ? sizeof(chrome) : offsetof(chrome, genes));
}

// Equal keys keep slot order: survivors come before children, and children of lower
// groups before those of higher ones.
void placeranked(int g)
{
    const range survivors = survivorgroup(g), own = childgroup(g);
    runcount counts[mostgroups];
    if (survivors.first < survivors.end) {
        for (int r = 0; r < groups; ++r)
            counts[r] = startrun(r, false, key[survivors.first]);
        for (int k = survivors.first; k < survivors.end; ++k) {
            int rank = k;
            for (int r = 0; r < groups; ++r)
                rank += countto(counts[r], key[k]);
            placeat(rank, k);
        }
    }
    if (own.first < own.end) {
        const double top = runkey[own.first];
        runcount fitter = startcount(key, key + hpopulation, true, top);
        for (int r = 0; r < groups; ++r)
            if (r != g)
                counts[r] = startrun(r, r < g, top);
        for (int p = own.first; p < own.end; ++p) {
            const double x = runkey[p];
            int rank = countto(fitter, x) + (p - own.first);
            for (int r = 0; r < groups; ++r)
                if (r != g)
                    rank += countto(counts[r], x);
            placeat(rank, runs[p]);
        }
    }
}

void placeinorder(int g)
{
    for (const range r : {survivorgroup(g), childgroup(g)})
        for (int k = r.first; k < r.end; ++k)
            placeat(k, order[k]);
}

void place(void* /*work*/, int g) noexcept
{
    if (plainsort.load())
        placeinorder(g);
    else
        placeranked(g);
}

// A partner between the children's first slot and the child's own has been bred this
// generation; any other is read as sorted: a survivor from the new population, a record
// sorted among the children from where it was.
bool readsnewchild(int slot)
{
    const childplan& p = plan[slot - hpopulation];
    return p.kind == breedkind::crossover && p.partner >= hpopulation && p.partner < slot;
}

chrome& sortedrecord(int rank)
{
    return rank < hpopulation ? next[rank] : chromes[from[rank]];
}

// The child starts as the record sorted into its slot: its header, placed already, and
// its genes when the depth mutation keeps some of them.
void breed(int slot)
{
    const childplan& p = plan[slot - hpopulation];
    chrome& child = next[slot];
    chrome& first = next[slot - hpopulation];
    seedrandom(p.draws);
    if (p.kind == breedkind::simple) {
        mutatechrome(first, child);
    } else if (p.kind == breedkind::depth) {
        std::memcpy(child.genes, sortedrecord(slot).genes, sizeof child.genes);
        mutatechrome2(first, child);
    } else {
        chrome& second = readsnewchild(slot) ? next[p.partner] : sortedrecord(p.partner);
        (cross ? crosschrome : blendchrome)(first, second, child);
    }
    publishvalue(defaultteam(), bred[slot], stamp);
}

void breedgroup(void* /*work*/, int g) noexcept
{
    const range children = childgroup(g);
    for (int slot = children.first; slot < children.end; ++slot)
        if (!readsnewchild(slot))
            breed(slot);
    for (int slot = children.first; slot < children.end; ++slot)
        if (readsnewchild(slot)) {
            awaitvalue(defaultteam(), bred[plan[slot - hpopulation].partner], stamp);
            breed(slot);
        }
}

}  // namespace

void teamgeneration()
{
    stalecount = takestale(stale);
    next = sparepopulation();
    preparefaces();
    plainsort.store(false);
    sortedgroups.store(0);
    stamp = stamp + 1 == 0 ? 1 : stamp + 1;
    planstart = randomstate();
    groups = std::min(teamsize(defaultteam()), mostgroups);
    for (int g = 0; g < groups; ++g)
        childranges[g] = splitchildren(g);
    const teamphase phases[] = {
        {1 + (stalecount + lanes - 1) / lanes, evaluate, nullptr},
        {groups, sortgroup, nullptr},
        {groups, place, nullptr},
        {groups, breedgroup, nullptr},
    };
    runphases(defaultteam(), phases, 4);
    swappopulation();
    seedrandom(planend);
    for (int j = hpopulation; j < population; ++j)
        invalidatefit(j);
}
