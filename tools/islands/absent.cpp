// formwright-evolve built without MPI: --islands is refused before any work.
#include <cstdio>

#include "tools/islands/islands.h"

int runislands(const evolveoptions&)
{
    std::fputs(
        "formwright-evolve: --islands: this build has no MPI (formwright-evolve-mpi, in the "
        "formwright-islands package, has)\n",
        stderr);
    return 2;
}
