// Scores individuals: how well each moved face keeps its source orientation (angle fit)
// and stands off the source by length along its own normal (length fit).
#pragma once

#include "engine/run.h"
#include "engine/score.h"
#include "geometry/settings.h"

// Recomputes anglefit, lengthfit and fitness of one record from its genes and the settings.
void evalchrome(chrome& individual, const settingvalues& s);

// evalchrome on every record of the run, on its team.
void evalgeneration(run& r);
