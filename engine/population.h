// The individual of the genetic algorithm and the population of 1000 of them.
#pragma once

#include <cstdint>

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
constexpr int hpopulation = population / 2;  // number of parents and of children per generation

struct run;

// Every coordinate of every gene set to (rnd() - 0.5) * 5.0, gene by gene, x, y, z, from
// the calling thread's random source.
void randchrome(chrome& individual);
// randchrome on every record of the run in index order, drawing from the run's random
// state; history and settings are left alone.
void randgeneration(run& r);
