// A pool starts with every third storage free, so that whatever contiguous stretch of
// storages a member breeds into holds its share of the free ones.
#include "engine/pool.h"

#include <cstring>

#include "engine/run.h"

recordpool& makepool(run& r)
{
    r.pool.reset(new recordpool());
    recordpool& p = *r.pool;
    for (int s = 0; s < poolsize; ++s)
        p.freein[s] = s % 3 == 2 ? p.generation : 0;
    for (int k = 0; k < population; ++k) {
        p.at[k] = k / 2 * 3 + k % 2;
        std::memcpy(&poolrecord(p, p.at[k]), &r.chromes[k], sizeof(chrome));
    }
    p.exported = true;
    return p;
}
