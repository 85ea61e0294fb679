// The 3D half of every frame: source, offset target, best individual with its hints and
// normal lines, and the five context meshes around them.
#pragma once

#include "engine/run.h"

#include "geometry/vertex.h"

// Draws the scene under the camera, turning it first by anistep while rotation is set.
void drawscene(run& r);

// The first count triangles of a mesh, each with its own flat normal, in the current colour.
void flush_mesh(const vertex* verts, const indexface* faces, int count);
