// The history row of the generation a run has just run, read from its history ring and
// records, and the run's series fed with it: the one source of both for formwright-evolve,
// the window, the page and the Python module.
#pragma once

#include "engine/run.h"
#include "formats/historyrows.h"

// A run's series: enough points for a smooth curve across any picture width, in about 200 KB.
constexpr int seriescapacity = 2048;

// The row of the generation that has just run (or the start), numbered by the run's
// iteration count. Its passes over the records run on the run's team; each sum is taken
// in slot order, so the row is the same at any number of threads.
historyrow currenthistoryrow(const run& r);

// The series of a run that starts at generation start with no history before it, and
// whether it randomizes its population before its first generation.
historyseries startseries(int start, bool randomized);

// After each generation: the row of the generation r has just run, made only when the
// series keeps it.
void keepgeneration(historyseries& series, const run& r);

// Before the series is saved or drawn, it ends with the generation the run is at,
// evaluated. Before the first generation the records hold no evaluated fit values, so a
// run's series starts with its first generation rather than falling to 0.
void closeseries(historyseries& series, const run& r);
