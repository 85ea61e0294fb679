// Fitness of an individual: per face, an angle term from the moved normal against the
// reference normal and a length term from how far the face stands off the source.
#include "engine/fitness.h"

#include <cstring>

#include "engine/workers.h"
#include "geometry/settings.h"

void evalchrome(chrome& individual)
{
    // Each moved vertex is computed once; every face that uses it sees the same value.
    vertex moved[vertex_count];
    for (int k = 0; k < vertex_count; ++k)
        vertex_translate(vertices[k], individual.genes[k], moved[k]);

    double anglefit = 0.0;
    double lengthfit = 0.0;
    for (int f = 0; f < index_count; ++f) {
        const indexface& face = indices[f];
        const vertex& pa = moved[face.a];
        vertex n;
        vector_normal(pa, moved[face.b], moved[face.c], n);
        anglefit += ((vector_dot(normals[f], n) + 1.0) / 2.0) / 84.0;
        // Distance of the unmoved corner a from the moved face's plane, along n.
        const double diff = vector_dot(n, vertices[face.a]) - vector_dot(n, pa);
        if (diff < 0.0) {
            const double d = -diff;
            if (d < dlength) {
                const double r = (d - length) / length;
                const double e = r * r;
                if (e <= 1.0)
                    lengthfit += std::sqrt(1.0 - e) / 84.0;
            }
        }
    }
    individual.anglefit = anglefit;
    individual.lengthfit = lengthfit;
    individual.fitness = factor_angle * anglefit + factor_length * lengthfit;
}

void evalgeneration()
{
    for (chrome& c : chromes)
        evalchrome(c);
}

// fresh[k]: the record in slot k holds the values evaluation with the remembered
// settings gives. Settings that differ from the remembered ones make every slot stale.
static bool fresh[population];
static double lastlength, lastfactor_angle, lastfactor_length;
static int stale[population];

static bool samebits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

static void evalslot(int slot)
{
    evalchrome(chromes[stale[slot]]);
}

void evalstale()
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
        if (!fresh[k])
            stale[count++] = k;
    runparallel(count, evalslot);
    for (int k = 0; k < population; ++k)
        fresh[k] = true;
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

void setevalthreads(int count)
{
    startworkers(count);
}

int evalthreads()
{
    return workercount();
}
