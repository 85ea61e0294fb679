// formwright-evolve --islands: one population per MPI rank, started by mpirun; without
// mpirun, or on one rank, the run is the same as one without --islands.
#pragma once

#include "tools/evolve/options.h"

// Runs this rank's island and, on island 0, writes the outputs of all of them. Returns
// the exit status, the same on every rank.
int runislands(const evolveoptions& options);
