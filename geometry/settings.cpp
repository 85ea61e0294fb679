// The steps keys change the settings by, and dlength.
#include "geometry/settings.h"

const double lengthstep = 0.005;
const int mutationstep = 5;
const double factorstep = 0.01;
const double zoomstep = 0.05;
const double rotstep = 2.0;
const double anistep = -0.1;

const double dlength = 2.0 * startvalues.length;
