// Evaluation eight records at a time: each vector lane computes one record's fit values
// with exactly the operations, in exactly the order, of a one-by-one evaluation.
#pragma once

#include "engine/fitcache.h"
#include "engine/population.h"

constexpr int lanes = 8;

struct fitvalues {
    double anglefit, lengthfit;
};

// What evaluation reads of the base shape: the corner indices, the reference normal and
// the unmoved corner a of every face.
struct facetable {
    indexface corners[index_count];
    double nx[index_count], ny[index_count], nz[index_count];
    double ux[index_count], uy[index_count], uz[index_count];
};

// Copies what evaluation reads of the base shape out of its tables; the reference normals
// must have been computed.
void preparefaces(facetable& faces);

// Evaluates count (1 to lanes) records into out, with the offset len; the records are only read.
void evalbatch(const facetable& faces, double len, chrome* const* records, int count, fitvalues* out);

// Evaluates the count records of list and stores their fit values with key, on the calling thread.
void evalrecords(const facetable& faces, const fitkey& key, chrome* const* list, int count);

struct run;
// The same for a run's records, a lane batch at a time on its team, with its settings.
void evalrecordsparallel(run& r, chrome* const* list, int count);
