// One generation: count it, evaluate, sort best first, let the better half breed into the
// worse half, and record the fit values of rank 251 in a ring of 256 entries.
#pragma once

#include "engine/run.h"

// One generation of the run, on its team when the team has more than one member.
void nextgeneration(run& r);
// Breeds the children into the worse half, in order, drawing from the calling thread's
// random source.
void crossgeneration(run& r);

// The sort's order on two chrome records: positive when q is fitter than p, negative
// when it is less fit, 0 when their fitness is equal. A NaN fitness is less fit than
// any number and equal to a NaN.
int compare(const void* p, const void* q);

// Sorts the run's records by fitness, highest first and NaN last, keeping records of equal
// fitness in their present order; each record that changes place is moved once.
void sortpopulation(run& r);

// Back to the start: zero population, iterations, history and write position.
void resetengine(run& r);
