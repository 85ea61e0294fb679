// The present settings, their names, and the steps keys change them by.
#include "geometry/settings.h"

settingvalues settings = startvalues;

double& length = settings.length;
const double lengthstep = 0.005;
int& mutation = settings.mutation;
const int mutationstep = 5;
double& factor_angle = settings.factor_angle;
double& factor_length = settings.factor_length;
const double factorstep = 0.01;
bool& cross = settings.cross;
bool& mutants = settings.mutants;
bool& animation = settings.animation;

double& zoomfactor = settings.zoomfactor;
const double zoomstep = 0.05;
double &rotx = settings.rotx, &roty = settings.roty, &rotz = settings.rotz;
const double rotstep = 2.0;
bool& rotation = settings.rotation;
const double anistep = -0.1;
int& rendermode = settings.rendermode;
bool& lighting = settings.lighting;

bool &srcshape = settings.srcshape, &trgshape = settings.trgshape, &evoshape = settings.evoshape;
bool &hints = settings.hints, &diagram = settings.diagram, &instruct = settings.instruct;
bool &normalz = settings.normalz, &cleanup = settings.cleanup;

const double dlength = 2.0 * startvalues.length;

void resetsettings()
{
    settings = startvalues;
}
