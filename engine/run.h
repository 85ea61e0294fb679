// One run of the genetic algorithm as a value: its records and their spare buffer, the
// fit cache, the history ring, the generation count, the settings it evolves with and its
// random state. A process may hold several; the window and the tools hold one each.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/fitcache.h"
#include "engine/population.h"
#include "geometry/settings.h"
#include "runtime/team.h"

constexpr int glength = 256;

struct teamscratch;
struct teamscratchfree {
    void operator()(teamscratch* s) const;
};
struct recordpool;
struct recordpoolfree {
    void operator()(recordpool* p) const;
};

struct run {
    run();
    run(const run& other);
    run& operator=(const run& other);
    run(run&&) = default;
    run& operator=(run&&) = default;
    ~run() = default;

    settingvalues settings = startvalues;
    // The population in rank order, in storage. Once a team has bred the run its records
    // live in pool instead: read them with rankedrecord or rankedrecords and write them
    // through ownrecords or placerecords, which give the pool up.
    chrome* chromes = nullptr;
    int iterations = 0;
    // Entry k: the fitness, anglefit and lengthfit one generation recorded, in that order.
    double graph[glength][3] = {};
    int gindex = 0;            // the entry the next generation writes
    std::uint32_t random = 1;  // the random source's state between generations
    // Which records hold fit values still good for the settings they name; kept right by
    // the engine's writers and by placerecords, read through fitcache.h.
    fitcachestate fitcache;
    team* crew = &defaultteam();  // the team it breeds and evaluates on

    std::vector<chrome> storage;
    std::unique_ptr<recordpool, recordpoolfree> pool;       // where a team keeps the records
    std::unique_ptr<teamscratch, teamscratchfree> scratch;  // the team cycle's working space
};

// The record at a rank (0 the fittest after the last sort), wherever the run keeps it.
const chrome& rankedrecord(const run& r, int rank);
// Every record, in rank order, at r.chromes: copied there from the pool when they live in
// one. For readers that want them side by side; good until the next generation.
const chrome* rankedrecords(run& r);
// The records at r.chromes, in rank order, for a writer: a pool is given up first.
chrome* ownrecords(run& r);

// The records of a run in rank order, for range loops.
struct chromerange {
    struct iterator {
        const run* r;
        int rank;
        const chrome& operator*() const { return rankedrecord(*r, rank); }
        iterator& operator++()
        {
            ++rank;
            return *this;
        }
        bool operator!=(const iterator& other) const { return rank != other.rank; }
    };
    const run* r;
    iterator begin() const { return {r, 0}; }
    iterator end() const { return {r, population}; }
};
inline chromerange allchromes(const run& r)
{
    return {&r};
}
