// The fit values kept between generations: which records still hold the values a fresh
// evaluation with the present settings would give, so that only the others are evaluated.
#pragma once

#include "engine/population.h"

// Evaluates only the records whose fit values may be out of date: those written since
// their last evaluation, or all of them when length or a weight has changed since.
// The values left behind are exactly those evalgeneration would give.
void evalstale();

// Puts the records evalstale would evaluate into list, in slot order, and counts them
// fresh from now on: the caller evaluates them before anyone reads their fit values.
int takestale(chrome** list);

// Marks one slot, or every slot, as needing evaluation. Whoever writes genes of chromes
// directly calls one of these; the engine's own writers do.
void invalidatefit(int slot);
void invalidatefits();

// What the cache knows: which slots hold good values, the settings they were computed
// with, and the counts of records evaluated. Saved with a population, it lets a resumed
// run evaluate and count exactly what an unbroken run would.
struct fitcachestate {
    bool fresh[population] = {};
    double length = 0.0, factor_angle = 0.0, factor_length = 0.0;
    int evaluated = 0;  // by the last generation, counted from the end of the one before
    int pending = 0;    // since the last generation ended
};
fitcachestate fitcachenow();
void restorefitcache(const fitcachestate& state);

// Ends a generation's count: records evaluated since the generation before it ended,
// between generations included (as when records arrive from elsewhere).
void closeevaluationcount();

// Records the last generation evaluated: 1000 for the first generation or after a change
// of length or a weight, otherwise the children bred since.
int lastevaluated();

// Reorders the per-slot evaluation marks the way a sort reordered the records:
// the record now at slot k came from slot from[k].
void permutefits(const int* from);
