// The settings as named fields: one table that every file format and report reads, so a
// new setting is written in settingvalues and in one row here, nowhere else.
#pragma once

#include <limits>
#include <variant>

#include "geometry/settings.h"

// Where a setting sits in settingvalues; its type says how a format writes it.
using settingmember = std::variant<double settingvalues::*, int settingvalues::*, bool settingvalues::*>;

struct settingfield {
    const char* name;  // the setting's own name, its key in the population file
    settingmember member;
    // The values a file may hold: the command line's bounds, or those the keys keep it
    // in; a real number is also never NaN.
    double low, high;
    // The run summary reports the algorithm's settings by their command-line names, and a
    // switch by the words for its two values; a view setting has no such name (nullptr).
    const char* reportname;
    const char* yes;
    const char* no;
    // A setting added after the first files were written: a file without it is older,
    // and the setting takes its start value.
    bool optional;
};

// Any finite value: the keys move the offset, the zoom and the view angles without bound.
constexpr double anyfinite = std::numeric_limits<double>::max();
// Key I only adds to rendermode, from 1; no session presses it this often, and a counter
// below this never overflows.
constexpr int rendermodelimit = 1000000000;

namespace settingrows {

constexpr settingfield real(const char* name, double settingvalues::*member, double low, double high,
                            const char* reportname = nullptr)
{
    return {name, member, low, high, reportname, nullptr, nullptr, false};
}

constexpr settingfield whole(const char* name, int settingvalues::*member, int low, int high,
                             const char* reportname = nullptr)
{
    return {name, member, static_cast<double>(low), static_cast<double>(high), reportname, nullptr, nullptr, false};
}

constexpr settingfield flag(const char* name, bool settingvalues::*member, const char* reportname = nullptr,
                            const char* yes = nullptr, const char* no = nullptr)
{
    return {name, member, 0, 1, reportname, yes, no, false};
}

constexpr settingfield optional(settingfield field)
{
    field.optional = true;
    return field;
}

}  // namespace settingrows

inline constexpr settingfield settingfields[] = {
    settingrows::real("length", &settingvalues::length, -anyfinite, anyfinite, "offset"),
    settingrows::whole("mutation", &settingvalues::mutation, 0, 100, "mutation"),
    settingrows::real("factor_angle", &settingvalues::factor_angle, 0.0, 1.0, "angle_factor"),
    settingrows::real("factor_length", &settingvalues::factor_length, 0.0, 1.0, "length_factor"),
    settingrows::flag("cross", &settingvalues::cross, "cross", "swap", "blend"),
    settingrows::flag("mutants", &settingvalues::mutants, "mutate", "simple", "depth"),
    settingrows::flag("animation", &settingvalues::animation),
    settingrows::real("zoomfactor", &settingvalues::zoomfactor, -anyfinite, anyfinite),
    settingrows::real("rotx", &settingvalues::rotx, -anyfinite, anyfinite),
    settingrows::real("roty", &settingvalues::roty, -anyfinite, anyfinite),
    settingrows::real("rotz", &settingvalues::rotz, -anyfinite, anyfinite),
    settingrows::flag("rotation", &settingvalues::rotation),
    // From 1, as key I only ever adds to it: the polygon mode is known from it alone.
    settingrows::whole("rendermode", &settingvalues::rendermode, 1, rendermodelimit),
    settingrows::optional(settingrows::flag("lighting", &settingvalues::lighting)),
    settingrows::flag("srcshape", &settingvalues::srcshape),
    settingrows::flag("trgshape", &settingvalues::trgshape),
    settingrows::flag("evoshape", &settingvalues::evoshape),
    settingrows::flag("hints", &settingvalues::hints),
    settingrows::flag("diagram", &settingvalues::diagram),
    settingrows::flag("instruct", &settingvalues::instruct),
    settingrows::flag("normalz", &settingvalues::normalz),
    settingrows::flag("cleanup", &settingvalues::cleanup),
};
