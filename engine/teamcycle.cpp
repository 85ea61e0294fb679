// Member m of the team owns a contiguous, lane-aligned range of the children and the
// matching range of survivors, and does every step for them. Between the three phases
// the members meet at a barrier:
//   1. evaluate the stale records (member 0 first draws the breeding plan);
//   2. rank: sort the share's children, place every record by counting the fitter ones
//      in the sorted survivors and in every share's sorted children, and copy it to its
//      rank in a second buffer (member 0 sorts the plain way if a key is NaN or the
//      survivors are out of order);
//   3. copy the survivors back and breed the children from the sorted buffer, those that
//      read no other new child first; a child whose partner is an earlier new child waits
//      for it.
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
#include "engine/workers.h"
#include "geometry/settings.h"

namespace {

struct share {
    int first, end;
};

chrome* stale[population];
int stalecount;
childplan plan[population];
std::uint32_t planend;
double key[population];
int runs[population];  // per share of children, its slots sorted by key
int order[population], scratch[population];
std::atomic<bool> fallback;
chrome sorted[population];
std::atomic<unsigned> bred[population];
unsigned stamp;

// Lane-aligned shares of count items, so that a share of the stale records that are
// exactly the children is the share of the children.
share laneshare(int count, int m, int n)
{
    const int batches = (count + lanes - 1) / lanes;
    const int first = batches * m / n * lanes, end = batches * (m + 1) / n * lanes;
    return {std::min(first, count), std::min(end, count)};
}

share childshare(int m, int n)
{
    const share s = laneshare(hpopulation, m, n);
    return {hpopulation + s.first, hpopulation + s.end};
}

share survivorshare(int m, int n)
{
    return {hpopulation * m / n, hpopulation * (m + 1) / n};
}

void evaluate(int m, int n)
{
    if (m == 0) {
        drawplan(plan);
        planend = randomstate();
    }
    const share s = laneshare(stalecount, m, n);
    if (s.first < s.end)
        evalrecords(stale + s.first, s.end - s.first);
}

// Fills key for the member's survivors and children and sorts its children's run; a NaN
// or survivors out of order call for the plain sort.
void sortshare(int m, int n)
{
    const share survivors = survivorshare(m, n), children = childshare(m, n);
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
    if (plain)
        fallback.store(true);
}

// How many of the share's children have a key above x, or at least x.
int countabove(const share& s, double x)
{
    return static_cast<int>(std::partition_point(runs + s.first, runs + s.end, [x](int c) { return key[c] > x; }) -
                            (runs + s.first));
}

int countatleast(const share& s, double x)
{
    return static_cast<int>(std::partition_point(runs + s.first, runs + s.end, [x](int c) { return key[c] >= x; }) -
                            (runs + s.first));
}

// Equal keys keep slot order: survivors come before children, and children of lower
// shares before those of higher ones.
void placeshare(int m, int n)
{
    const share survivors = survivorshare(m, n), own = childshare(m, n);
    for (int k = survivors.first; k < survivors.end; ++k) {
        int rank = k;
        for (int r = 0; r < n; ++r)
            rank += countabove(childshare(r, n), key[k]);
        std::memcpy(&sorted[rank], &chromes[k], sizeof(chrome));
    }
    for (int p = own.first; p < own.end; ++p) {
        const int slot = runs[p];
        const double x = key[slot];
        int rank = static_cast<int>(std::partition_point(key, key + hpopulation, [x](double s) { return s >= x; }) - key);
        rank += p - own.first;
        for (int r = 0; r < n; ++r)
            if (r != m)
                rank += r < m ? countatleast(childshare(r, n), x) : countabove(childshare(r, n), x);
        std::memcpy(&sorted[rank], &chromes[slot], sizeof(chrome));
    }
}

void copyinorder(int m, int n)
{
    const share survivors = survivorshare(m, n), children = childshare(m, n);
    for (int k = survivors.first; k < survivors.end; ++k)
        std::memcpy(&sorted[k], &chromes[order[k]], sizeof(chrome));
    for (int k = children.first; k < children.end; ++k)
        std::memcpy(&sorted[k], &chromes[order[k]], sizeof(chrome));
}

void rank(int m, int n)
{
    sortshare(m, n);
    teambarrier();
    if (fallback.load()) {
        if (m == 0)
            rankorder(key, population, order, scratch);
        teambarrier();
        copyinorder(m, n);
    } else {
        placeshare(m, n);
    }
}

// A partner between the children's first slot and the child's own has been bred this
// generation; any other is read as sorted.
bool readsnewchild(int slot)
{
    const childplan& p = plan[slot - hpopulation];
    return p.kind == breedkind::crossover && p.partner >= hpopulation && p.partner < slot;
}

// The child starts as the record sorted into its slot: its header always, its genes when
// the depth mutation keeps some of them.
void breed(int slot)
{
    const childplan& p = plan[slot - hpopulation];
    chrome& child = chromes[slot];
    chrome& first = sorted[slot - hpopulation];
    const std::size_t header = offsetof(chrome, genes);
    std::memcpy(&child, &sorted[slot], p.kind == breedkind::depth ? sizeof(chrome) : header);
    seedrandom(p.draws);
    if (p.kind == breedkind::simple) {
        mutatechrome(first, child);
    } else if (p.kind == breedkind::depth) {
        mutatechrome2(first, child);
    } else {
        chrome& second = readsnewchild(slot) ? chromes[p.partner] : sorted[p.partner];
        (cross ? crosschrome : blendchrome)(first, second, child);
    }
    publishvalue(bred[slot], stamp);
}

void breedshare(int m, int n)
{
    const share survivors = survivorshare(m, n), children = childshare(m, n);
    for (int k = survivors.first; k < survivors.end; ++k)
        std::memcpy(&chromes[k], &sorted[k], sizeof(chrome));
    for (int slot = children.first; slot < children.end; ++slot)
        if (!readsnewchild(slot))
            breed(slot);
    for (int slot = children.first; slot < children.end; ++slot)
        if (readsnewchild(slot)) {
            awaitvalue(bred[plan[slot - hpopulation].partner], stamp);
            breed(slot);
        }
}

void generation(int m, int n)
{
    evaluate(m, n);
    teambarrier();
    rank(m, n);
    teambarrier();
    breedshare(m, n);
}

}  // namespace

void teamgeneration()
{
    stalecount = takestale(stale);
    preparefaces();
    fallback.store(false);
    stamp = stamp + 1 == 0 ? 1 : stamp + 1;
    runteam(generation);
    seedrandom(planend);
    for (int j = hpopulation; j < population; ++j)
        invalidatefit(j);
}
