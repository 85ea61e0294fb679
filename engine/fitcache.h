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

// Reorders the per-slot evaluation marks the way a sort reordered the records:
// the record now at slot k came from slot from[k].
void permutefits(const int* from);
