// Fitness of an individual: the weighted sum of its angle and length fit, each a sum of
// per-face terms computed in the 8-lane batch.
#include "engine/fitness.h"

#include "engine/lanes.h"

void evalchrome(chrome& individual, const settingvalues& s)
{
    facetable faces;
    preparefaces(faces);
    chrome* one = &individual;
    evalrecords(faces, fitkeyof(s), &one, 1);
}

void evalgeneration(run& r)
{
    chrome* records = ownrecords(r);
    chrome* all[population];
    for (int k = 0; k < population; ++k)
        all[k] = &records[k];
    evalrecordsparallel(r, all, population);
}
