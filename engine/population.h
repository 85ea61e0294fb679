// The individual of the genetic algorithm and the population of 1000 of them.
#pragma once

#include "geometry/shapes.h"

// One individual: the base shape with every vertex moved by its own offset in genes.
struct chrome {
    std::int32_t generation;  // operator counter: each operator adds 1 to the child's
    double anglefit;          // fit values of the last evaluation, or 0 after randchrome
    double lengthfit;
    double fitness;  // the sort key
    vertex genes[vertex_count];
};

constexpr int population = 1000;
extern int hpopulation;  // number of parents and of children per generation: 500
extern chrome chromes[population];

// Every coordinate of every gene set to (rnd() - 0.5) * 5.0, gene by gene, x, y, z.
void randchrome(chrome& individual);
// randchrome on every record in index order; history and settings are left alone.
void randgeneration();
