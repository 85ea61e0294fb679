// The run's settings as Python sees them: each read in its Python form, each written
// from a Python value checked with the command line's own checks and ranges, so that a
// bad value raises ValueError naming the setting and its range as the option would.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>

#include "python/pyrun.h"

// The Python forms of the settings formwright-evolve takes as options: name, getter and
// setter of each, the setter of the run's settings and of the options a run starts with.
namespace pysettings {

pybind11::object offset(const pyrun& p);
pybind11::object mutation(const pyrun& p);
pybind11::object anglefactor(const pyrun& p);
pybind11::object lengthfactor(const pyrun& p);
pybind11::object cross(const pyrun& p);
pybind11::object mutate(const pyrun& p);
pybind11::object threads(const pyrun& p);

void setoffset(pyrun& p, pybind11::handle value);
void setmutation(pyrun& p, pybind11::handle value);
// The two weights move together, as the keys and the options move them.
void setanglefactor(pyrun& p, pybind11::handle value);
void setlengthfactor(pyrun& p, pybind11::handle value);
void setcross(pyrun& p, pybind11::handle value);
void setmutate(pyrun& p, pybind11::handle value);
// Resizes the run's team; RuntimeError if its threads cannot start.
void setthreads(pyrun& p, pybind11::handle value);

// What Run(...) is given, checked into the options as formwright-evolve's command line
// would set them; None leaves a setting at its start-up value (or the loaded run's).
struct given {
    pybind11::handle seed, offset, mutation, anglefactor, lengthfactor, cross, mutate, threads;
};
void checkinto(const given& values, evolveoptions& options);

// A whole number argument such as step's n: ValueError with its range when outside.
long long wholeargument(const char* name, pybind11::handle value, long long low, long long high);

}  // namespace pysettings
