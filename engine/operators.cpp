// Variation operators. Reads and writes go strictly in gene order so that a child that
// is also the second parent gets a defined result.
#include "engine/operators.h"

#include "engine/random.h"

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

// A draw divided by this is a fraction in [0, 1], as rnd() gives.
constexpr double drawrange = rand_max;

// The 174 draws come in one batch, in the order gene 0 x, y, z, gene 1 x, and so on.
void mutatechrome(chrome& parent, chrome& child, const settingvalues& s)
{
    child.generation += 1;
    int draws[simpledraws];
    randints(draws, simpledraws);
    const double length = s.length, lengthfit = parent.lengthfit;
    const double* from = &parent.genes[0].x;
    double* to = &child.genes[0].x;
    for (int i = 0; i < 3 * vertex_count; ++i) {
        const double step = (static_cast<double>(draws[i]) / drawrange - 0.5) * length * lengthfit;
        to[i] = (step + step) + from[i];
    }
}

static double depthoffset(double length)
{
    return (rnd() - 0.5) * length * 3.0;
}

void mutatechrome2(chrome& /*parent*/, chrome& child, const settingvalues& s)
{
    child.generation += 1;
    for (int k = 0; k < vertex_count; ++k) {
        if (randint() % 100 < s.mutation) {
            child.genes[k].x = depthoffset(s.length);
            child.genes[k].y = depthoffset(s.length);
            child.genes[k].z = depthoffset(s.length);
        }
    }
}

void skipdepthdraws(const settingvalues& s)
{
    for (int k = 0; k < vertex_count; ++k)
        if (randint() % 100 < s.mutation)
            skiprandom(3);
}
