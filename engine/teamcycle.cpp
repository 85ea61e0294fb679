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

struct range {
    int first, end;
};

constexpr int mostgroups = 16;

// Everything one team generation works with, handed to every chunk.
struct teamscratch {
    const settingvalues* settings;
    team* crew;
    int groups;
    facetable faces;
    fitkey fit;
    chrome* stale[population];
    int stalecount;
    childplan plan[population];
    std::uint32_t planstart, planend;  // the run's random state before and after the plan
    double sortkey[population];
    int runs[population];       // per group of children, its slots sorted by key
    double runkey[population];  // the keys of runs, in the same places
    int order[population], scratch[population];
    std::atomic<bool> plainsort;
    std::atomic<int> sortedgroups;
    chrome* chromes;       // the population as it stands
    chrome* next;          // the spare population, where this generation is built
    int from[population];  // the slot of chromes whose record is sorted to each rank
    std::atomic<unsigned> bred[population];
    unsigned stamp;
    range childranges[mostgroups];
};

void teamscratchfree::operator()(teamscratch* s) const
{
    delete s;
}

namespace {

range childgroup(const teamscratch& w, int g)
{
    return w.childranges[g];
}

range splitchildren(int groups, int g)
{
    const int batches = (hpopulation + lanes - 1) / lanes;
    const int first = batches * g / groups * lanes, end = batches * (g + 1) / groups * lanes;
    return {hpopulation + std::min(first, hpopulation), hpopulation + std::min(end, hpopulation)};
}

range survivorgroup(const teamscratch& w, int g)
{
    return {hpopulation * g / w.groups, hpopulation * (g + 1) / w.groups};
}

// Chunk 0 draws the plan while the others evaluate, on whichever thread takes it.
void evaluate(void* work, int chunk) noexcept
{
    teamscratch& w = *static_cast<teamscratch*>(work);
    if (chunk == 0) {
        seedrandom(w.planstart);
        drawplan(w.plan, *w.settings);
        w.planend = randomstate();
        return;
    }
    const int first = (chunk - 1) * lanes;
    evalrecords(w.faces, w.fit, w.stale + first, std::min(lanes, w.stalecount - first));
}

void sortgroup(void* work, int g) noexcept
{
    teamscratch& w = *static_cast<teamscratch*>(work);
    const range survivors = survivorgroup(w, g), children = childgroup(w, g);
    const chrome* chromes = w.chromes;
    double* key = w.sortkey;
    bool plain = false;
    for (int k = survivors.first; k < survivors.end; ++k) {
        key[k] = chromes[k].fitness;
        plain = plain || std::isnan(key[k]) || (k + 1 < hpopulation && chromes[k + 1].fitness > key[k]);
    }
    for (int k = children.first; k < children.end; ++k) {
        key[k] = chromes[k].fitness;
        plain = plain || std::isnan(key[k]);
        w.runs[k] = k;
    }
    std::stable_sort(w.runs + children.first, w.runs + children.end, [key](int a, int b) { return key[a] > key[b]; });
    for (int p = children.first; p < children.end; ++p)
        w.runkey[p] = key[w.runs[p]];
    if (plain)
        w.plainsort.store(true);
    // The last group sorted falls back to the plain sort if any group asked for it.
    if (w.sortedgroups.fetch_add(1) + 1 == w.groups && w.plainsort.load())
        rankorder(key, population, w.order, w.scratch);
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

runcount startrun(const teamscratch& w, int g, bool atleast, double x)
{
    const range r = childgroup(w, g);
    return startcount(w.runkey + r.first, w.runkey + r.end, atleast, x);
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
void placeat(teamscratch& w, int rank, int slot)
{
    w.from[rank] = slot;
    std::memcpy(&w.next[rank], &w.chromes[slot], rank < hpopulation ? sizeof(chrome) : offsetof(chrome, genes));
}

// Equal keys keep slot order: survivors come before children, and children of lower
// groups before those of higher ones.
void placeranked(teamscratch& w, int g)
{
    const range survivors = survivorgroup(w, g), own = childgroup(w, g);
    const double* key = w.sortkey;
    runcount counts[mostgroups];
    if (survivors.first < survivors.end) {
        for (int r = 0; r < w.groups; ++r)
            counts[r] = startrun(w, r, false, key[survivors.first]);
        for (int k = survivors.first; k < survivors.end; ++k) {
            int rank = k;
            for (int r = 0; r < w.groups; ++r)
                rank += countto(counts[r], key[k]);
            placeat(w, rank, k);
        }
    }
    if (own.first < own.end) {
        const double top = w.runkey[own.first];
        runcount fitter = startcount(key, key + hpopulation, true, top);
        for (int r = 0; r < w.groups; ++r)
            if (r != g)
                counts[r] = startrun(w, r, r < g, top);
        for (int p = own.first; p < own.end; ++p) {
            const double x = w.runkey[p];
            int rank = countto(fitter, x) + (p - own.first);
            for (int r = 0; r < w.groups; ++r)
                if (r != g)
                    rank += countto(counts[r], x);
            placeat(w, rank, w.runs[p]);
        }
    }
}

void placeinorder(teamscratch& w, int g)
{
    for (const range r : {survivorgroup(w, g), childgroup(w, g)})
        for (int k = r.first; k < r.end; ++k)
            placeat(w, k, w.order[k]);
}

void place(void* work, int g) noexcept
{
    teamscratch& w = *static_cast<teamscratch*>(work);
    if (w.plainsort.load())
        placeinorder(w, g);
    else
        placeranked(w, g);
}

// A partner between the children's first slot and the child's own has been bred this
// generation; any other is read as sorted: a survivor from the new population, a record
// sorted among the children from where it was.
bool readsnewchild(const teamscratch& w, int slot)
{
    const childplan& p = w.plan[slot - hpopulation];
    return p.kind == breedkind::crossover && p.partner >= hpopulation && p.partner < slot;
}

chrome& sortedrecord(teamscratch& w, int rank)
{
    return rank < hpopulation ? w.next[rank] : w.chromes[w.from[rank]];
}

// The child starts as the record sorted into its slot: its header, placed already, and
// its genes when the depth mutation keeps some of them.
void breed(teamscratch& w, int slot)
{
    const childplan& p = w.plan[slot - hpopulation];
    chrome& child = w.next[slot];
    if (p.kind == breedkind::depth)
        std::memcpy(child.genes, sortedrecord(w, slot).genes, sizeof child.genes);
    chrome& second = p.kind != breedkind::crossover ? child
                     : readsnewchild(w, slot)       ? w.next[p.partner]
                                                    : sortedrecord(w, p.partner);
    breedchild(p, w.next[slot - hpopulation], second, child, *w.settings);
    publishvalue(*w.crew, w.bred[slot], w.stamp);
}

void breedgroup(void* work, int g) noexcept
{
    teamscratch& w = *static_cast<teamscratch*>(work);
    const range children = childgroup(w, g);
    for (int slot = children.first; slot < children.end; ++slot)
        if (!readsnewchild(w, slot))
            breed(w, slot);
    for (int slot = children.first; slot < children.end; ++slot)
        if (readsnewchild(w, slot)) {
            awaitvalue(*w.crew, w.bred[w.plan[slot - hpopulation].partner], w.stamp);
            breed(w, slot);
        }
}

teamscratch& scratchof(run& r)
{
    if (!r.scratch)
        r.scratch.reset(new teamscratch());
    return *r.scratch;
}

}  // namespace

void teamgeneration(run& r)
{
    teamscratch& w = scratchof(r);
    w.settings = &r.settings;
    w.crew = r.crew;
    w.stalecount = takestale(r, w.stale);
    w.fit = fitkeyof(r.settings);
    w.chromes = r.chromes;
    w.next = sparepopulation(r);
    preparefaces(w.faces);
    w.plainsort.store(false);
    w.sortedgroups.store(0);
    w.stamp = w.stamp + 1 == 0 ? 1 : w.stamp + 1;
    w.planstart = r.random;
    w.groups = std::min(teamsize(*r.crew), mostgroups);
    for (int g = 0; g < w.groups; ++g)
        w.childranges[g] = splitchildren(w.groups, g);
    const teamphase phases[] = {
        {1 + (w.stalecount + lanes - 1) / lanes, evaluate, &w},
        {w.groups, sortgroup, &w},
        {w.groups, place, &w},
        {w.groups, breedgroup, &w},
    };
    runphases(*r.crew, phases, 4);
    swappopulation(r);
    r.random = w.planend;
    // The cache's one rule for a sort, as the plain cycle's: the marks move with the
    // records; then each child bred is stale.
    permutefits(r, w.from);
    for (int j = hpopulation; j < population; ++j)
        invalidatefit(r, j);
}
