// Scores individuals: how well each moved face keeps its source orientation (angle fit)
// and stands off the source by length along its own normal (length fit).
#pragma once

#include "engine/population.h"

// Recomputes anglefit, lengthfit and fitness of one record from its genes and the settings.
void evalchrome(chrome& individual);

// evalchrome on every record of chromes.
void evalgeneration();

// Evaluates only the records whose fit values may be out of date: those written since
// their last evaluation, or all of them when length or a weight has changed since.
// The values left behind are exactly those evalgeneration would give.
void evalstale();

// Marks one slot, or every slot, as needing evaluation. Whoever writes genes of chromes
// directly calls one of these; the engine's own writers do.
void invalidatefit(int slot);
void invalidatefits();

// Reorders the per-slot evaluation marks the way a sort reordered the records:
// the record now at slot k came from slot from[k].
void permutefits(const int* from);

// Number of threads evaluating records (1 = the calling thread only). Results do not
// depend on it. Set between generations, not during one.
void setevalthreads(int count);
int evalthreads();
