// Evaluation eight records at a time: each vector lane computes one record's fit values
// with exactly the operations, in exactly the order, of a one-by-one evaluation.
#pragma once

#include "engine/population.h"

constexpr int lanes = 8;

struct fitvalues {
    double anglefit, lengthfit;
};

// Copies what evaluation reads of the base shape out of its tables; call it before a
// round of evalbatch whenever the tables or normals may have changed.
void preparefaces();

// Evaluates count (1 to lanes) records into out, with the offset of the settings; the
// records are only read.
void evalbatch(chrome* const* records, int count, fitvalues* out);

// Evaluates the count records of list and stores their fit values, on the calling thread.
void evalrecords(chrome* const* list, int count);

// The same, a lane batch at a time on the team of threads.
void evalrecordsparallel(chrome* const* list, int count);
