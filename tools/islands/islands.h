// formwright-evolve --islands: one population per MPI rank, started by mpirun; without
// mpirun, or on one rank, the run is the same as one without --islands. --local-islands N:
// the same archipelago as N threads of this process, with no MPI.
#pragma once

#include "runtime/team.h"
#include "tools/evolve/options.h"
#include "tools/islands/link.h"

// Runs this rank's island and, on island 0, writes the outputs of all of them. Returns
// the exit status, the same on every rank.
int runislands(const evolveoptions& options);

// Runs options.localislands islands, each on a thread of its own with a team of its own,
// and returns the exit status of the archipelago.
int runlocalislands(const evolveoptions& options);

// One island's whole run, reaching the others through link, its generations on crew;
// the exit status is the same on every island.
int runisland(const evolveoptions& options, const islandlink& link, team& crew);
