// Reference normals and scene centre, computed once at start-up from the base shape.
#include "geometry/shapes.h"

#include <cstring>

vertex normals[index_count];
vertex centroid;

// A value is written only where it differs, so that a run started while others evaluate
// (runs on several threads of one process) never writes what they read.
void initnormals()
{
    for (int i = 0; i < index_count; ++i) {
        vertex n;
        vector_normal(vertices[indices[i].a], vertices[indices[i].b], vertices[indices[i].c], n);
        if (std::memcmp(&n, &normals[i], sizeof n) != 0)
            normals[i] = n;
    }
    const vertex origin{0.0, 0.0, 0.0};
    if (std::memcmp(&origin, &centroid, sizeof origin) != 0)
        centroid = origin;
}
