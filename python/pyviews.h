// The run's records as NumPy arrays over the engine's own storage, read-only and made
// without a copy; and the history and the base shape as arrays.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "python/pyrun.h"

// The 1000 records in rank order as one structured array (generation, anglefit,
// lengthfit, fitness, genes); owner keeps the storage alive while a view lives.
pybind11::array recordsview(pyrun& p, pybind11::handle owner);
// One field of every record: fitness, anglefit or lengthfit.
pybind11::array fitview(pyrun& p, pybind11::handle owner, double chrome::*field);
// Every record's genes, 1000 x 58 x 3.
pybind11::array genesview(pyrun& p, pybind11::handle owner);

// The history's rows as a structured array with the history file's columns (a copy:
// the series is small and changes as the run goes on).
pybind11::array historyarray(const historyseries& series);

// The base shape's vertices (58 x 3) and its faces' corner indices (84 x 3).
pybind11::array basevertices();
pybind11::array basefaces();
