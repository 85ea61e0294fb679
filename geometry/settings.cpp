// Start-up values of the settings. Keys change them; nothing saves them.
#include "geometry/settings.h"

double length = 0.1;
const double lengthstep = 0.005;
int mutation = 40;
const int mutationstep = 5;
double factor_angle = 0.5;
double factor_length = 0.5;
const double factorstep = 0.01;
bool cross = false;
bool mutants = true;
bool animation = false;

double zoomfactor = 15.0;
const double zoomstep = 0.05;
double rotx = 15.0, roty = 0.0, rotz = 0.0;
const double rotstep = 2.0;
bool rotation = true;
const double anistep = -0.1;
int rendermode = 1;

bool srcshape = true, trgshape = true, evoshape = true, hints = true, diagram = true;
bool instruct = false, normalz = false, cleanup = true;

// Initialised after length in this file, so it reads the start-up offset, before main runs.
const double dlength = 2.0 * length;

void resetsettings()
{
    length = 0.1;
    mutation = 40;
    factor_angle = 0.5;
    factor_length = 0.5;
    cross = false;
    mutants = true;
    animation = false;
    zoomfactor = 15.0;
    rotx = 15.0;
    roty = 0.0;
    rotz = 0.0;
    rotation = true;
    rendermode = 1;
    srcshape = trgshape = evoshape = hints = diagram = true;
    instruct = normalz = false;
    cleanup = true;
}
