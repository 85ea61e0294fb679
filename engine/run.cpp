// A run's storage: two populations side by side, the records in one of them.
#include "engine/run.h"

#include <cstring>

run::run() : storage(2 * population)
{
    std::memset(storage.data(), 0, sizeof(chrome) * storage.size());
    chromes = storage.data();
}

// A copy holds its own records in the same half as the original; the team cycle's working
// space is not state and is made again when needed.
run::run(const run& other)
    : settings(other.settings),
      iterations(other.iterations),
      gindex(other.gindex),
      random(other.random),
      fitcache(other.fitcache),
      crew(other.crew),
      storage(other.storage)
{
    std::memcpy(graph, other.graph, sizeof graph);
    chromes = storage.data() + (other.chromes - other.storage.data());
}

run& run::operator=(const run& other)
{
    if (this != &other) {
        run copy(other);
        *this = std::move(copy);
    }
    return *this;
}

chrome* sparepopulation(run& r)
{
    return r.chromes == r.storage.data() ? r.storage.data() + population : r.storage.data();
}

void swappopulation(run& r)
{
    r.chromes = sparepopulation(r);
}
