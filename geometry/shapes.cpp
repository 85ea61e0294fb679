// Reference normals and scene centre, computed once at start-up from the base shape.
#include "geometry/shapes.h"

vertex normals[index_count];
vertex centroid;

void initnormals()
{
    for (int i = 0; i < index_count; ++i)
        vector_normal(vertices[indices[i].a], vertices[indices[i].b], vertices[indices[i].c], normals[i]);
    centroid = vertex{0.0, 0.0, 0.0};
}
