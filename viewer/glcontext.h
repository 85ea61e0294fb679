// The GL context's lasting state, set once at start-up (depth test, camera, two lights,
// colour tracking, blending, the font), and light 1, moved every frame with the turn.
#pragma once

#include "geometry/settings.h"

// The camera: a view 60 degrees high, the plane z = 0 of the scene and the diagram 20
// units in front of the eye.
constexpr double fieldofview = 60.0;
constexpr double cameradistance = 20.0;

// Makes the window's context current and sets up all its state, the font included.
void EnableOpenGL();
// Frees the font and releases the context; the window is closed afterwards.
void DisableOpenGL();

// The state EnableOpenGL sets on the current context, the font included; a context that
// is not the window's (an offscreen one) is set up by this alone.
void preparecontext();

// The state EnableOpenGL sets on the current context, without the font.
void setupglstate();

// The GL state keys I, K and L switch, as the settings hold it (rendermode and lighting),
// so that a loaded run is drawn as it was left. Called once the context is prepared.
void applyviewsettings(settingvalues& s);

// Key I's polygon mode for rendermode: GL's own fill before the first press, then
// points, fill, lines, points, ...
void setpolygonmode(int rendermode);

// Keys K and L: blending, lighting and both lights switched on or off together, and the
// lighting setting with them.
void setlights(settingvalues& s, bool on);

// The viewport and the projection for the window's size in screen, as at start-up.
void setviewport();
// An ordinary window resized: screen takes the drawing area's new size, and the viewport
// and the projection follow it.
void followresize();

// Light 1's position on a circle of radius 25 that follows rotz.
void movelight(double rotz);
