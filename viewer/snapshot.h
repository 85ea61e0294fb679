// One frame of the window program drawn without a window into a PNG file: the scene,
// panels and diagram as the window would show the present state at the asked size.
#pragma once

#include <string>

#include "engine/run.h"

// Without --size the picture is 1024x768, a common desktop and the test servers' screen.
struct snapshotrequest {
    std::string path;
    int width = 1024;
    int height = 768;
};

// Draws one frame of the run's settings and population at the request's size, with the
// frame code of the window, and writes it as PNG, whole or not at all. False with one
// line saying what failed. Builds without an offscreen context only say so.
bool writesnapshot(run& r, const snapshotrequest& request, std::string& message);
