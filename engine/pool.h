// Where a run bred by a team keeps its records: a pool of storages in which a record stays
// from the breed that writes it to the breed that reuses its storage, and a rank index.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/fitcache.h"
#include "engine/lanes.h"
#include "engine/population.h"

// Room for the population and for the children of one generation beside it, which are
// bred while the records they replace can still be read.
constexpr int poolsize = population + hpopulation;

// One storage: whole cache lines, so that storages bred by two members share none.
struct alignas(64) poolstorage {
    chrome record;
};

struct recordpool {
    std::vector<poolstorage> storages = std::vector<poolstorage>(poolsize);
    int at[population];      // the storage of the record at each rank
    int sorted[population];  // while a generation runs: the same after its sort
    // The generation in which each storage is free to take a child: the storages of the
    // records ranked 500 to 999 are free in the generation after.
    std::uint32_t freein[poolsize];
    std::uint32_t generation = 1;
    // The fit values of the children the last generation bred, computed as they were bred,
    // with the key they were computed with: a generation whose settings give the same key
    // takes them instead of evaluating again.
    fitvalues ahead[population];
    fitkey aheadkey;
    bool hasahead = false;
    // The run's own record array holds the records in rank order too.
    bool exported = false;
};

struct run;

// Moves a run's records into a new pool, each member's storages spread evenly over it.
recordpool& makepool(run& r);

inline chrome& poolrecord(recordpool& p, int storage)
{
    return p.storages[static_cast<std::size_t>(storage)].record;
}
