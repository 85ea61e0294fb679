// The daemon that started this rank (its parent, under mpirun) still has the caller's
// mask; the ranks on one host share it out by their local rank.
#include "tools/islands/placement.h"

#include <sched.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool subset(const cpu_set_t& inner, const cpu_set_t& outer)
{
    cpu_set_t both;
    CPU_AND(&both, &inner, &outer);
    return CPU_EQUAL(&both, &inner);
}

// The local rank's own processor of mask, or the whole mask when the ranks outnumber it.
cpu_set_t share(const cpu_set_t& mask, int localrank, int localranks)
{
    const int count = CPU_COUNT(&mask);
    if (localranks > count || localrank < 0)
        return mask;
    cpu_set_t mine;
    CPU_ZERO(&mine);
    for (int cpu = 0, seen = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &mask) && seen++ == localrank)
            CPU_SET(cpu, &mine);
    return mine;
}

int environmentnumber(const char* name)
{
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : -1;
}

}  // namespace

void keepwithincallersmask()
{
    cpu_set_t own, callers;
    if (sched_getaffinity(0, sizeof own, &own) != 0 || sched_getaffinity(getppid(), sizeof callers, &callers) != 0)
        return;
    if (subset(own, callers))
        return;
    const int localrank = environmentnumber("OMPI_COMM_WORLD_LOCAL_RANK");
    const int localranks = environmentnumber("OMPI_COMM_WORLD_LOCAL_SIZE");
    const cpu_set_t placed = share(callers, localrank, localranks);
    sched_setaffinity(0, sizeof placed, &placed);
}
