// The score's terms: one face's share of anglefit and of lengthfit, and a record's fitness
// from the two, for the evaluation kernel and everything that scores a record.
#pragma once

#include <cmath>

#include "engine/fitcache.h"
#include "engine/population.h"
#include "geometry/settings.h"

// Each face's terms are shares of one whole spread over the faces of the base shape.
constexpr double facecount = index_count;

// One face's share of anglefit, from the dot product of its reference and moved normals:
// 1/84 unchanged, half that turned by a right angle or collapsed, 0 turned over.
inline double angleterm(double dot)
{
    return ((dot + 1.0) / 2.0) / facecount;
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
    const double share = std::sqrt(1.0 - e) / facecount;
    return counts ? share : 0.0;
}

// Stores a record's fit values and their weighted sum, the fitness, with the weights of key.
inline void storefit(chrome& c, double anglefit, double lengthfit, const fitkey& key)
{
    c.anglefit = anglefit;
    c.lengthfit = lengthfit;
    c.fitness = key.factor_angle * anglefit + key.factor_length * lengthfit;
}
