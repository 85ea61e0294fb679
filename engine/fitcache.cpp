// The per-slot marks of fit values that are still good, and the settings they were
// computed with.
#include "engine/fitcache.h"

#include <cstring>

#include "engine/lanes.h"
#include "geometry/settings.h"

// cache.fresh[k]: the record in slot k holds the values evaluation with the remembered
// settings gives. Settings that differ from the remembered ones make every slot stale.
static fitcachestate cache;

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
    if (!samebits(length, cache.length) || !samebits(factor_angle, cache.factor_angle) ||
        !samebits(factor_length, cache.factor_length)) {
        invalidatefits();
        cache.length = length;
        cache.factor_angle = factor_angle;
        cache.factor_length = factor_length;
    }
    int count = 0;
    for (int k = 0; k < population; ++k)
        if (!cache.fresh[k]) {
            list[count++] = &chromes[k];
            cache.fresh[k] = true;
        }
    cache.pending += count;
    return count;
}

fitcachestate fitcachenow()
{
    return cache;
}

void restorefitcache(const fitcachestate& state)
{
    cache = state;
}

void closeevaluationcount()
{
    cache.evaluated = cache.pending;
    cache.pending = 0;
}

int lastevaluated()
{
    return cache.evaluated;
}

void invalidatefit(int slot)
{
    cache.fresh[slot] = false;
}

void invalidatefits()
{
    for (bool& f : cache.fresh)
        f = false;
}

void permutefits(const int* from)
{
    bool moved[population];
    for (int k = 0; k < population; ++k)
        moved[k] = cache.fresh[from[k]];
    std::memcpy(cache.fresh, moved, sizeof cache.fresh);
}
