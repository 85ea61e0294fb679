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

struct run {
    run();
    run(const run& other);
    run& operator=(const run& other);
    run(run&&) = default;
    run& operator=(run&&) = default;
    ~run() = default;

    settingvalues settings = startvalues;
    // The population: one of the two halves of storage. A threaded generation builds the
    // next population in the other half and then swaps them, so that no record is copied back.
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
    std::unique_ptr<teamscratch, teamscratchfree> scratch;  // the team cycle's working space
};

// The records of a run, for range loops.
struct chromerange {
    chrome* first;
    chrome* begin() const { return first; }
    chrome* end() const { return first + population; }
};
inline chromerange allchromes(const run& r)
{
    return {r.chromes};
}

chrome* sparepopulation(run& r);
void swappopulation(run& r);
