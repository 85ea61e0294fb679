// The context meshes' vertex and index counts. Written by tools/meshgen; do not edit.
#pragma once

constexpr int glass_vertex_count = 196;
constexpr int glass_index_count = 176;
constexpr int face_front_vertex_count = 228;
constexpr int face_front_index_count = 252;
constexpr int face_back_vertex_count = 220;
constexpr int face_back_index_count = 333;
constexpr int inhull_vertex_count = 153;
constexpr int inhull_index_count = 202;
constexpr int outhull_vertex_count = 183;
constexpr int outhull_index_count = 222;
