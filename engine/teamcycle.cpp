// The records stay where they are bred, so that most of a record's traffic stays in the
// cache of the member that wrote it. Group g breeds children 500 + 500g/G onwards into the
// same count of free storages, taken in storage order, so each group breeds into its own
// stretch of the pool and does an even share of the work; it evaluates each lane batch of
// children as soon as it is bred, aside, for the next generation to take. A rank does not
// depend on the groups, so neither does any result.
// The phases, each starting when the one before is done, each group's chunk first taken
// by the member of its number:
//   1. per group, only when some record has no fit values computed ahead (the first
//      generation, or after the settings evaluation reads have changed): evaluate them;
//   2. per group: take the fit values computed ahead for its children, read its keys,
//      check the survivors are in order and no key is NaN, sort the group's children into
//      a run; if a key is NaN or the survivors are out of order, the group that finishes
//      last sorts the plain way; one more chunk draws the breeding plan, unless the last
//      generation drew it already;
//   3. per group: find the storage at each rank, counting the fitter records in the sorted
//      survivors and in every run; the storages of ranks 500 to 999 are free next time;
//   4. per group: breed its children in order; a child whose partner is an earlier new
//      child of another group not bred yet breeds that child aside for itself. The last
//      group first draws the next generation's plan, good for it if its settings and
//      random state are still those, and breeds as many fewer children as the plan took
//      time the last times.
#include "engine/teamcycle.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/fitness.h"
#include "engine/lanes.h"
#include "engine/plan.h"
#include "engine/pool.h"
#include "engine/random.h"
#include "engine/ranking.h"
#include "engine/score.h"
#include "runtime/team.h"
#include "geometry/settings.h"

struct range {
    int first, end;
};

// One chunk beside the groups' own draws the plan.
constexpr int mostgroups = ownedchunks - 1;

// Everything one team generation works with, handed to every chunk.
struct teamscratch {
    const settingvalues* settings;
    team* crew;
    recordpool* pool;
    int groups;
    facetable faces;
    fitkey fit;
    bool takeahead;  // the children's fit values are those computed as they were bred
    bool stale[population];
    // Two plans: this generation's, and the next one's drawn while this one breeds. A plan
    // depends only on the random state it starts from and the two settings it reads.
    childplan plans[2][hpopulation];
    struct plandraw {
        std::uint32_t start, end;
        int mutation;
        bool mutants, drawn;
    } draws[2];
    int current;  // the plan of this generation
    const childplan* plan;
    // The children each group breeds, from breedat[g] to breedat[g + 1] counted from the
    // first child, and what the last group timed: seconds for the plan and for a child.
    int breedat[mostgroups + 1];
    double plantime, childtime;
    double sortkey[population];
    int runs[population];       // per group of children, its slots sorted by key
    double runkey[population];  // the keys of runs, in the same places
    int order[population], scratch[population];
    std::atomic<bool> plainsort;
    std::atomic<int> sortedgroups;
    std::atomic<unsigned> bred[population];
    unsigned stamp;
};

void teamscratchfree::operator()(teamscratch* s) const
{
    delete s;
}

namespace {

range childgroup(const teamscratch& w, int g)
{
    return {hpopulation + hpopulation * g / w.groups, hpopulation + hpopulation * (g + 1) / w.groups};
}

range survivorgroup(const teamscratch& w, int g)
{
    return {hpopulation * g / w.groups, hpopulation * (g + 1) / w.groups};
}

void drawplanfrom(teamscratch& w, int which, std::uint32_t start)
{
    seedrandom(start);
    drawplan(w.plans[which], *w.settings);
    w.draws[which] = {start, randomstate(), w.settings->mutation, w.settings->mutants, true};
}

bool drawnfor(const teamscratch::plandraw& d, std::uint32_t start, const settingvalues& s)
{
    return d.drawn && d.start == start && d.mutation == s.mutation && d.mutants == s.mutants;
}

// A batch of records to evaluate, evaluated whenever it fills.
struct lanebatch {
    chrome* records[lanes];
    int slots[lanes];
    int count = 0;
};

void evaluatestale(teamscratch& w, lanebatch& b)
{
    evalrecords(w.faces, w.fit, b.records, b.count);
    b.count = 0;
}

bool hasahead(const teamscratch& w, int slot)
{
    return w.takeahead && slot >= hpopulation;
}

void evaluate(void* work, int chunk) noexcept
{
    teamscratch& w = *static_cast<teamscratch*>(work);
    recordpool& p = *w.pool;
    lanebatch batch;
    for (const range r : {survivorgroup(w, chunk), childgroup(w, chunk)})
        for (int k = r.first; k < r.end; ++k)
            if (w.stale[k] && !hasahead(w, k)) {
                batch.records[batch.count++] = &poolrecord(p, p.at[k]);
                if (batch.count == lanes)
                    evaluatestale(w, batch);
            }
    evaluatestale(w, batch);
}

void sortgroup(void* work, int g) noexcept
{
    teamscratch& w = *static_cast<teamscratch*>(work);
    if (g == w.groups) {
        drawplanfrom(w, w.current, w.draws[w.current].start);
        return;
    }
    recordpool& p = *w.pool;
    const range survivors = survivorgroup(w, g), children = childgroup(w, g);
    double* key = w.sortkey;
    for (const range r : {survivors, children})
        for (int k = r.first; k < r.end; ++k) {
            chrome& c = poolrecord(p, p.at[k]);
            if (w.stale[k] && hasahead(w, k))
                storefit(c, p.ahead[k].anglefit, p.ahead[k].lengthfit, w.fit);
            key[k] = c.fitness;
        }
    // The survivor after the group's last is another group's, but no survivor is written
    // in this phase: its record is read.
    bool plain = false;
    for (int k = survivors.first; k < survivors.end; ++k) {
        plain = plain || std::isnan(key[k]);
        if (k + 1 < hpopulation) {
            const double next = k + 1 == survivors.end ? poolrecord(p, p.at[k + 1]).fitness : key[k + 1];
            plain = plain || next > key[k];
        }
    }
    for (int k = children.first; k < children.end; ++k) {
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
        rankorder(w.sortkey, population, w.order, w.scratch);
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

// The record stays where it is; only its storage's number moves to its rank, and the
// storage of a record sorted among the children is free in the next generation.
void placeat(teamscratch& w, int rank, int slot)
{
    recordpool& p = *w.pool;
    p.sorted[rank] = p.at[slot];
    if (rank >= hpopulation)
        p.freein[p.at[slot]] = p.generation + 1;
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
// generation; any other is read as sorted, from where it is.
bool readsnewchild(const teamscratch& w, int slot)
{
    const childplan& p = w.plan[slot - hpopulation];
    return p.kind == breedkind::crossover && p.partner >= hpopulation && p.partner < slot;
}

// Lines of a storage, to fetch a child's storage for writing before its turn.
constexpr int storagelines = sizeof(poolstorage) / 64;

void prefetchstorage(recordpool& p, int storage)
{
#if defined(__GNUC__)
    const char* first = reinterpret_cast<const char*>(&p.storages[static_cast<std::size_t>(storage)]);
    for (int l = 0; l < storagelines; ++l)
        __builtin_prefetch(first + 64 * l, 1);
#else
    (void)p;
    (void)storage;
#endif
}

// How many new children in a row a child breeds aside for itself before it waits instead.
constexpr int mostaside = 8;

chrome& newchild(teamscratch& w, int slot, chrome& aside, int depth);

// The child starts as the record sorted into its slot: its header, and its genes when the
// depth mutation keeps some of them.
void makechild(teamscratch& w, int slot, chrome& child, int depth)
{
    recordpool& p = *w.pool;
    const childplan& plan = w.plan[slot - hpopulation];
    std::memcpy(&child, &poolrecord(p, p.sorted[slot]),
                plan.kind == breedkind::depth ? sizeof(chrome) : offsetof(chrome, genes));
    chrome aside;
    chrome& second = plan.kind != breedkind::crossover ? child
                     : readsnewchild(w, slot)          ? newchild(w, plan.partner, aside, depth + 1)
                                                       : poolrecord(p, p.sorted[plan.partner]);
    breedchild(plan, poolrecord(p, p.sorted[slot - hpopulation]), second, child, *w.settings);
}

// A new child another member breeds, once it is bred; until then the same child bred
// aside, so that no member waits for another: breeding is a pure function of the plan and
// the sorted records.
chrome& newchild(teamscratch& w, int slot, chrome& aside, int depth)
{
    recordpool& p = *w.pool;
    if (w.bred[slot].load() != w.stamp) {
        if (depth <= mostaside) {
            makechild(w, slot, aside, depth);
            return aside;
        }
        awaitvalue(*w.crew, w.bred[slot], w.stamp);
    }
    return poolrecord(p, p.at[slot]);
}

void breed(teamscratch& w, int slot, int storage)
{
    recordpool& p = *w.pool;
    makechild(w, slot, poolrecord(p, storage), 0);
    p.at[slot] = storage;
    publishvalue(*w.crew, w.bred[slot], w.stamp);
}

// The children of a batch evaluated at once, their values kept aside.
void evaluateahead(teamscratch& w, lanebatch& b)
{
    if (b.count == 0)
        return;
    fitvalues v[lanes];
    evalbatch(w.faces, w.fit.length, b.records, b.count, v);
    for (int l = 0; l < b.count; ++l)
        w.pool->ahead[b.slots[l]] = v[l];
    b.count = 0;
}

void breedinto(teamscratch& w, lanebatch& b, int slot, int storage)
{
    breed(w, slot, storage);
    b.records[b.count] = &poolrecord(*w.pool, storage);
    b.slots[b.count++] = slot;
    if (b.count == lanes)
        evaluateahead(w, b);
}

double seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// A timing taken into a running mean that follows changes within a few generations.
void follow(double& mean, double value)
{
    mean = mean > 0.0 ? 0.75 * mean + 0.25 * value : value;
}

// Every group but the last breeds the same count; the last as many fewer as the plan
// it draws first takes time, so that all end together.
void splitbreeding(teamscratch& w)
{
    const int groups = w.groups;
    const double plan = w.childtime > 0.0 ? w.plantime / w.childtime : 0.0;
    const double last = (hpopulation - (groups - 1) * plan) / groups;
    const int lastcount = last <= 0.0 ? 0 : std::min(hpopulation / groups, static_cast<int>(last + 0.5));
    for (int g = 0; g < groups; ++g)
        w.breedat[g] = groups == 1 ? 0 : (hpopulation - lastcount) * g / (groups - 1);
    w.breedat[groups] = hpopulation;
}

void breedgroup(void* work, int g) noexcept
{
    teamscratch& w = *static_cast<teamscratch*>(work);
    using clock = std::chrono::steady_clock;
    const bool timed = g == w.groups - 1;
    const clock::time_point start = timed ? clock::now() : clock::time_point();
    if (timed)
        drawplanfrom(w, 1 - w.current, w.draws[w.current].end);
    const clock::time_point planned = timed ? clock::now() : clock::time_point();
    recordpool& p = *w.pool;
    const range survivors = survivorgroup(w, g);
    for (int k = survivors.first; k < survivors.end; ++k)
        p.at[k] = p.sorted[k];
    // The group's free storages: those numbered first to end among the free ones.
    const int first = w.breedat[g], end = w.breedat[g + 1];
    const range children = {hpopulation + first, hpopulation + end};
    int mine[hpopulation];
    for (int s = 0, seen = 0; s < poolsize && seen < end; ++s)
        if (p.freein[s] == p.generation) {
            if (seen >= first)
                mine[seen - first] = s;
            ++seen;
        }
    const int count = end - first;
    lanebatch batch;
    for (int i = 0; i < count; ++i) {
        if (i + 2 < count)
            prefetchstorage(p, mine[i + 2]);
        breedinto(w, batch, children.first + i, mine[i]);
    }
    evaluateahead(w, batch);
    if (timed) {
        follow(w.plantime, seconds(start, planned));
        if (count > 0)
            follow(w.childtime, seconds(planned, clock::now()) / count);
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
    recordpool& p = r.pool ? *r.pool : makepool(r);
    w.settings = &r.settings;
    w.crew = r.crew;
    w.pool = &p;
    int slots[population];
    const int stalecount = takestale(r, slots);
    w.fit = fitkeyof(r.settings);
    w.takeahead = p.hasahead && samekey(p.aheadkey, w.fit);
    std::memset(w.stale, 0, sizeof w.stale);
    bool evaluating = false;
    for (int k = 0; k < stalecount; ++k) {
        w.stale[slots[k]] = true;
        evaluating = evaluating || !hasahead(w, slots[k]);
    }
    preparefaces(w.faces);
    w.plainsort.store(false);
    w.sortedgroups.store(0);
    w.stamp = w.stamp + 1 == 0 ? 1 : w.stamp + 1;
    w.groups = std::min(teamsize(*r.crew), mostgroups);
    // The plan the last generation drew, if it is this one's; else the sort phase draws it.
    w.current = 1 - w.current;
    teamscratch::plandraw& d = w.draws[w.current];
    const bool drawn = drawnfor(d, r.random, r.settings);
    if (!drawn)
        d = {r.random, 0, 0, false, false};
    w.plan = w.plans[w.current];
    w.draws[1 - w.current].drawn = false;
    splitbreeding(w);
    const teamphase phases[] = {
        {evaluating ? w.groups : 0, evaluate, &w, true},
        {w.groups + (drawn ? 0 : 1), sortgroup, &w, true},
        {w.groups, place, &w, true},
        {w.groups, breedgroup, &w, true},
    };
    runphases(*r.crew, phases, 4);
    r.random = w.draws[w.current].end;
    // The cache's one rule for a sort, as the plain cycle's: the marks move with the
    // records (every one was fresh once evaluated, so all stay set); then each child
    // bred is stale, its fit values aside.
    std::fill(r.fitcache.fresh, r.fitcache.fresh + hpopulation, true);
    std::fill(r.fitcache.fresh + hpopulation, r.fitcache.fresh + population, false);
    p.aheadkey = w.fit;
    p.hasahead = true;
    p.generation += 1;
    p.exported = false;
}
