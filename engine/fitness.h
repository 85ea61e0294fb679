// Scores individuals: how well each moved face keeps its source orientation (angle fit)
// and stands off the source by length along its own normal (length fit).
#pragma once

#include <cmath>

#include "engine/population.h"
#include "geometry/settings.h"

// One face's share of anglefit, from the dot product of its reference and moved normals:
// 1/84 unchanged, half that turned by a right angle or collapsed, 0 turned over.
inline double angleterm(double dot)
{
    return ((dot + 1.0) / 2.0) / 84.0;
}

// One face's share of lengthfit, from diff = (n . unmoved corner a) - (n . moved corner a)
// and the offset len: a half ellipse over distances 0 < d < 2 * len, cut at dlength, and
// 0 for a face that moved inward. Both sides of every test are computed and one is
// selected, so that evaluation can run it in vector lanes without branches.
inline double lengthterm(double diff, double len)
{
    const double d = -diff;
    const double r = (d - len) / len;
    const double e = r * r;
    const bool counts = (diff < 0.0) & (d < dlength) & (e <= 1.0);
    const double share = std::sqrt(1.0 - e) / 84.0;
    return counts ? share : 0.0;
}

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
