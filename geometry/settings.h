// The program's tunable values: algorithm parameters, view parameters, display switches,
// their steps, and dlength, the one value derived at start-up.
#pragma once

// Parameters of the genetic algorithm.
extern double length;
extern const double lengthstep;
extern int mutation;
extern const int mutationstep;
extern double factor_angle;
extern double factor_length;
extern const double factorstep;
extern bool cross;    // crossover: true "swap", false "blend"
extern bool mutants;  // mutation: true "simple", false "depth"
extern bool animation;

// View parameters.
extern double zoomfactor;
extern const double zoomstep;
extern double rotx, roty, rotz;
extern const double rotstep;
extern bool rotation;
extern const double anistep;
extern int rendermode;

// Display switches.
extern bool srcshape, trgshape, evoshape, hints, diagram, instruct, normalz, cleanup;

// Twice the initial length, fixed when the program starts: changing length never moves it.
extern const double dlength;

// Puts every setting back to its start-up value (dlength has no other value to go back to).
void resetsettings();
