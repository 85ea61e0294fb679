// The per-slot marks of fit values that are still good, and the settings they were
// computed with.
#include "engine/fitcache.h"

#include <cstring>

#include "engine/lanes.h"
#include "geometry/settings.h"

// fresh[k]: the record in slot k holds the values evaluation with the remembered
// settings gives. Settings that differ from the remembered ones make every slot stale.
static bool fresh[population];
static double lastlength, lastfactor_angle, lastfactor_length;

void evalstale()
{
    static chrome* pending[population];
    evalrecordsparallel(pending, takestale(pending));
}

static bool samebits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

int takestale(chrome** list)
{
    if (!samebits(length, lastlength) || !samebits(factor_angle, lastfactor_angle) ||
        !samebits(factor_length, lastfactor_length)) {
        invalidatefits();
        lastlength = length;
        lastfactor_angle = factor_angle;
        lastfactor_length = factor_length;
    }
    int count = 0;
    for (int k = 0; k < population; ++k)
        if (!fresh[k]) {
            list[count++] = &chromes[k];
            fresh[k] = true;
        }
    return count;
}

void invalidatefit(int slot)
{
    fresh[slot] = false;
}

void invalidatefits()
{
    for (bool& f : fresh)
        f = false;
}

void permutefits(const int* from)
{
    bool moved[population];
    for (int k = 0; k < population; ++k)
        moved[k] = fresh[from[k]];
    std::memcpy(fresh, moved, sizeof fresh);
}
