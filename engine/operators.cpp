// Variation operators. Reads and writes go strictly in gene order so that a child that
// is also the second parent gets a defined result.
#include "engine/operators.h"

#include "engine/random.h"
#include "geometry/settings.h"

void crosschrome(chrome& first, chrome& second, chrome& child)
{
    child.generation += 1;
    for (int k = 0; k < vertex_count; k += 2)
        child.genes[k] = first.genes[k];
    for (int k = 1; k < vertex_count; k += 2)
        child.genes[k] = second.genes[k];
}

void blendchrome(chrome& first, chrome& second, chrome& child)
{
    child.generation += 1;
    for (int k = 0; k < vertex_count; ++k) {
        child.genes[k].x = (first.genes[k].x + second.genes[k].x) / 2.0;
        child.genes[k].y = (first.genes[k].y + second.genes[k].y) / 2.0;
        child.genes[k].z = (first.genes[k].z + second.genes[k].z) / 2.0;
    }
}

static double mutated(double coordinate, double lengthfit)
{
    const double s = (rnd() - 0.5) * length * lengthfit;
    return (s + s) + coordinate;
}

void mutatechrome(chrome& parent, chrome& child)
{
    child.generation += 1;
    const double lengthfit = parent.lengthfit;
    for (int k = 0; k < vertex_count; ++k) {
        child.genes[k].x = mutated(parent.genes[k].x, lengthfit);
        child.genes[k].y = mutated(parent.genes[k].y, lengthfit);
        child.genes[k].z = mutated(parent.genes[k].z, lengthfit);
    }
}

static double depthoffset()
{
    return (rnd() - 0.5) * length * 3.0;
}

void mutatechrome2(chrome& /*parent*/, chrome& child)
{
    child.generation += 1;
    for (int k = 0; k < vertex_count; ++k) {
        if (randint() % 100 < mutation) {
            child.genes[k].x = depthoffset();
            child.genes[k].y = depthoffset();
            child.genes[k].z = depthoffset();
        }
    }
}
