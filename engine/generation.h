// One generation: count it, evaluate, sort best first, let the better half breed into the
// worse half, and record the fit values of rank 251 in a ring of 256 entries.
#pragma once

constexpr int glength = 256;
extern int iterations;
// Entry k: the fitness, anglefit and lengthfit one generation recorded, in that order.
extern double graph[glength][3];
extern int gindex;  // the entry the next generation writes

void nextgeneration();
void crossgeneration();

// The sort's order on two chrome records: positive when q is fitter than p, negative
// when it is less fit, 0 when their fitness is equal. A NaN fitness is less fit than
// any number and equal to a NaN.
int compare(const void* p, const void* q);

// Sorts chromes by fitness, highest first and NaN last, keeping records of equal fitness
// in their present order; each record that changes place is moved once.
void sortpopulation();

// Back to the start: zero population, iterations, history and write position.
void resetengine();
