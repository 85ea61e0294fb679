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
// The population: one of two buffers of records. A threaded generation builds the next
// population in the spare one and then swaps them, so that no record is copied back.
extern chrome* chromes;
chrome* sparepopulation();
void swappopulation();

// The records of chromes, for range loops.
struct chromerange {
    chrome* first;
    chrome* begin() const { return first; }
    chrome* end() const { return first + population; }
};
inline chromerange allchromes()
{
    return {chromes};
}

// Every coordinate of every gene set to (rnd() - 0.5) * 5.0, gene by gene, x, y, z.
void randchrome(chrome& individual);
// randchrome on every record in index order; history and settings are left alone.
void randgeneration();
