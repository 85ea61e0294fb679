// A run's storage, and its records read and written wherever they live.
#include "engine/run.h"

#include <cstring>

#include "engine/pool.h"

run::run() : storage(population)
{
    std::memset(storage.data(), 0, sizeof(chrome) * storage.size());
    chromes = storage.data();
}

// A copy holds its own records, in rank order in its storage; the pool and the team
// cycle's working space are not state and are made again when needed.
run::run(const run& other)
    : settings(other.settings),
      iterations(other.iterations),
      gindex(other.gindex),
      random(other.random),
      fitcache(other.fitcache),
      crew(other.crew),
      storage(population)
{
    std::memcpy(graph, other.graph, sizeof graph);
    chromes = storage.data();
    for (int k = 0; k < population; ++k)
        std::memcpy(&chromes[k], &rankedrecord(other, k), sizeof(chrome));
}

run& run::operator=(const run& other)
{
    if (this != &other) {
        run copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void recordpoolfree::operator()(recordpool* p) const
{
    delete p;
}

const chrome& rankedrecord(const run& r, int rank)
{
    if (!r.pool)
        return r.chromes[rank];
    recordpool& p = *r.pool;
    return poolrecord(p, p.at[rank]);
}

const chrome* rankedrecords(run& r)
{
    if (r.pool && !r.pool->exported) {
        recordpool& p = *r.pool;
        for (int k = 0; k < population; ++k)
            std::memcpy(&r.chromes[k], &poolrecord(p, p.at[k]), sizeof(chrome));
        p.exported = true;
    }
    return r.chromes;
}

chrome* ownrecords(run& r)
{
    rankedrecords(r);
    r.pool.reset();
    return r.chromes;
}
