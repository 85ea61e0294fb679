// The per-slot marks of fit values that are still good, and the key they were computed with.
#include "engine/fitcache.h"

#include <cstring>

#include "engine/lanes.h"
#include "engine/run.h"

fitkey fitkeyof(const settingvalues& s)
{
    return {s.length, s.factor_angle, s.factor_length};
}

// Compared whole, as bits: a key field added later is compared without a new line here.
bool samekey(const fitkey& a, const fitkey& b)
{
    static_assert(sizeof(fitkey) == 3 * sizeof(double), "fitkey has no padding to compare");
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void evalstale(run& r)
{
    chrome* records = ownrecords(r);
    int slots[population];
    chrome* pending[population];
    const int count = takestale(r, slots);
    for (int k = 0; k < count; ++k)
        pending[k] = &records[slots[k]];
    evalrecordsparallel(r, pending, count);
}

int takestale(run& r, int* slots)
{
    fitcachestate& cache = r.fitcache;
    const fitkey now = fitkeyof(r.settings);
    if (!samekey(now, cache.key)) {
        invalidatefits(r);
        cache.key = now;
    }
    int count = 0;
    for (int k = 0; k < population; ++k)
        if (!cache.fresh[k]) {
            slots[count++] = k;
            cache.fresh[k] = true;
        }
    cache.pending += count;
    return count;
}

void placerecords(run& r, int first, int count, const chrome* source)
{
    chrome* records = ownrecords(r);
    // An island that no one sent migrants to places none, from an empty buffer.
    if (count == 0)
        return;
    std::memmove(&records[first], source, sizeof(chrome) * static_cast<std::size_t>(count));
    for (int k = first; k < first + count; ++k)
        invalidatefit(r, k);
}

void closeevaluationcount(run& r)
{
    r.fitcache.evaluated = r.fitcache.pending;
    r.fitcache.pending = 0;
}

int lastevaluated(const run& r)
{
    return r.fitcache.evaluated;
}

void invalidatefit(run& r, int slot)
{
    r.fitcache.fresh[slot] = false;
}

void invalidatefits(run& r)
{
    for (bool& f : r.fitcache.fresh)
        f = false;
}

void permutefits(run& r, const int* from)
{
    bool moved[population];
    for (int k = 0; k < population; ++k)
        moved[k] = r.fitcache.fresh[from[k]];
    std::memcpy(r.fitcache.fresh, moved, sizeof moved);
}
