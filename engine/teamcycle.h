// One generation on the whole team of threads, leaving exactly what the plain cycle
// (evalstale, sortpopulation, crossgeneration) leaves, random state included, with the
// records in the run's pool: each stays in the storage it was bred into until it dies.
#pragma once

#include "engine/run.h"

// Evaluates, sorts and breeds; the caller counts the generation and records history.
void teamgeneration(run& r);
