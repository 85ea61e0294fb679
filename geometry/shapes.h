// The fixed geometry: the base shape that evolution moves, its reference face normals,
// the scene centre, and the five context meshes the scene draws around it.
#pragma once

#include "geometry/data/mesh_counts.h"
#include "geometry/vertex.h"

constexpr int vertex_count = 58;
constexpr int index_count = 84;
extern const vertex vertices[vertex_count];
extern const indexface indices[index_count];

extern const vertex glass_vertices[glass_vertex_count];
extern const indexface glass_indices[glass_index_count];

extern const vertex face_front_vertices[face_front_vertex_count];
extern const indexface face_front_indices[face_front_index_count];

extern const vertex face_back_vertices[face_back_vertex_count];
extern const indexface face_back_indices[face_back_index_count];

extern const vertex inhull_vertices[inhull_vertex_count];
extern const indexface inhull_indices[inhull_index_count];

extern const vertex outhull_vertices[outhull_vertex_count];
extern const indexface outhull_indices[outhull_index_count];

// Reference normal of each base face; zero until initnormals runs at start-up.
extern vertex normals[index_count];
// The point the scene moves to the origin; initnormals sets it to (0, 0, 0).
extern vertex centroid;

void initnormals();
