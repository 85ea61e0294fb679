// The program's tunable values: algorithm parameters, view parameters, display switches,
// their steps, and dlength, the one value derived at start-up.
#pragma once

// Every setting a key can change, as one record; the named settings below are its fields.
struct settingvalues {
    // Parameters of the genetic algorithm.
    double length;
    int mutation;
    double factor_angle;
    double factor_length;
    bool cross;    // crossover: true "swap", false "blend"
    bool mutants;  // mutation: true "simple", false "depth"
    bool animation;

    // View parameters.
    double zoomfactor;
    double rotx, roty, rotz;
    bool rotation;
    int rendermode;  // counts the presses of key I from 1; the polygon mode follows it
    bool lighting;   // keys K and L: lighting and both lights on or off

    // Display switches.
    bool srcshape, trgshape, evoshape, hints, diagram, instruct, normalz, cleanup;
};

// The start-up values, the one place they are written.
constexpr settingvalues startvalues = {
    0.1,    // length
    40,     // mutation
    0.5,    // factor_angle
    0.5,    // factor_length
    false,  // cross
    true,   // mutants
    false,  // animation
    15.0,   // zoomfactor
    15.0,   // rotx
    0.0,    // roty
    0.0,    // rotz
    true,   // rotation
    1,      // rendermode
    true,   // lighting
    true,   // srcshape
    true,   // trgshape
    true,   // evoshape
    true,   // hints
    true,   // diagram
    false,  // instruct
    false,  // normalz
    true,   // cleanup
};

// How far one key press moves a setting.
extern const double lengthstep;
extern const int mutationstep;
extern const double factorstep;
extern const double zoomstep;
extern const double rotstep;
extern const double anistep;

// Twice the initial length, fixed when the program starts: changing length never moves it.
extern const double dlength;
