// Migration on this island's population, before and after the exchange with its
// neighbours; the generation cycle itself is left as it is.
#pragma once

#include "engine/population.h"

// Whether migrants move before the next generation: after every migrateevery-th
// generation, when there is a neighbour to send them to.
bool migrationdue(int islands, int migrateevery, int migrants);

// Evaluates the children of the last generation and sorts, best first, so the records to
// send lead and the records to replace trail. The next generation then finds nothing to
// evaluate and its stable sort keeps this order: its results are unchanged.
void rankpopulation();

// Copies the arrivals over the worst count records, evaluates them under this island's
// settings and sorts again.
void takemigrants(const chrome* arrivals, int count);
