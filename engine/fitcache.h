// The fit values kept between generations: which records still hold the values a fresh
// evaluation with the present settings would give, so that only the others are evaluated.
#pragma once

#include "engine/population.h"
#include "geometry/settings.h"

// Everything evaluation reads of the settings: fit values computed with one key are good
// for another only when the two are the same bit for bit.
struct fitkey {
    double length, factor_angle, factor_length;
};
fitkey fitkeyof(const settingvalues& s);
bool samekey(const fitkey& a, const fitkey& b);

// What the cache knows: which slots hold good values, the key they were computed with,
// and the counts of records evaluated. Saved with a population, it lets a resumed run
// evaluate and count exactly what an unbroken run would.
struct fitcachestate {
    bool fresh[population] = {};
    fitkey key = {0.0, 0.0, 0.0};
    int evaluated = 0;  // by the last generation, counted from the end of the one before
    int pending = 0;    // since the last generation ended
};

struct run;

// Evaluates only the records whose fit values may be out of date: those written since
// their last evaluation, or all of them when the run's fit key has changed since.
// The values left behind are exactly those evalgeneration would give.
void evalstale(run& r);

// Puts the slots of the records evalstale would evaluate into slots, in order, and counts
// them fresh from now on: the caller evaluates them before anyone reads their fit values.
int takestale(run& r, int* slots);

// The one way to write records into a run from outside the engine: copies count records
// from source into slots first .. first + count - 1 and marks them for evaluation.
void placerecords(run& r, int first, int count, const chrome* source);

// Marks one slot, or every slot, as needing evaluation: for the engine's own writers.
void invalidatefit(run& r, int slot);
void invalidatefits(run& r);

// Ends a generation's count: records evaluated since the generation before it ended,
// between generations included (as when records arrive from elsewhere).
void closeevaluationcount(run& r);

// Records the last generation evaluated: 1000 for the first generation or after a change
// of length or a weight, otherwise the children bred since.
int lastevaluated(const run& r);

// Reorders the per-slot evaluation marks the way a sort reordered the records:
// the record now at slot k came from slot from[k].
void permutefits(run& r, const int* from);
