// The desktop rectangle, filled once at start-up by the platform layer.
#include "viewer/screen.h"

screenrect screen = {0, 0, 0, 0};
