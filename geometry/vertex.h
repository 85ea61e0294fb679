// The two records every part of the program shares, and the vector operations on them.
// Results go into an output argument supplied last; vector_normalize works in place.
#pragma once

#include <cmath>
#include <cstdint>

struct vertex {
    double x, y, z;
};

// One triangle: 0-based corner indices into the vertex table of the same mesh.
struct indexface {
    std::int32_t a, b, c;
};

inline double vector_dot(const vertex& a, const vertex& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// out = b - a, the vector from point a to point b.
inline void vector_make(const vertex& a, const vertex& b, vertex& out)
{
    out.x = b.x - a.x;
    out.y = b.y - a.y;
    out.z = b.z - a.z;
}

inline void vector_cross(const vertex& a, const vertex& b, vertex& out)
{
    out.x = a.y * b.z - a.z * b.y;
    out.y = a.z * b.x - a.x * b.z;
    out.z = a.x * b.y - a.y * b.x;
}

inline void vertex_scale(const vertex& v, double s, vertex& out)
{
    out.x = v.x * s;
    out.y = v.y * s;
    out.z = v.z * s;
}

inline void vertex_translate(const vertex& a, const vertex& b, vertex& out)
{
    out.x = a.x + b.x;
    out.y = a.y + b.y;
    out.z = a.z + b.z;
}

inline double vertex_length(const vertex& a, const vertex& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Three divisions by the same length, not a multiplication by its reciprocal:
// the two differ in the last bit for many inputs.
inline void vector_normalize(vertex& v)
{
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len == 0.0) {
        v.x = v.y = v.z = 0.0;
        return;
    }
    v.x /= len;
    v.y /= len;
    v.z /= len;
}

inline void vector_rescale(const vertex& v, double length, vertex& out)
{
    const double norm = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (norm == 0.0) {
        out.x = out.y = out.z = 0.0;
        return;
    }
    const double factor = length / norm;
    out.x = v.x * factor;
    out.y = v.y * factor;
    out.z = v.z * factor;
}

// Unit normal (c - b) x (b - a): the opposite of the right-hand-rule normal of a -> b -> c.
// Every face normal of the program comes from here, so this sign is the sign of them all.
inline void vector_normal(const vertex& a, const vertex& b, const vertex& c, vertex& out)
{
    vertex e1, e2;
    vector_make(a, b, e1);
    vector_make(b, c, e2);
    vector_cross(e2, e1, out);
    vector_normalize(out);
}

// Foot of the perpendicular from q onto the plane through p with normal n; returns q's
// distance from that plane. A zero n gives not-a-number components.
inline double vertex_project(const vertex& n, const vertex& p, const vertex& q, vertex& out)
{
    vertex t, u;
    vector_make(p, q, t);
    const double s = -vector_dot(n, t) / vector_dot(n, n);
    vertex_scale(n, s, u);
    vertex_translate(q, u, out);
    return vertex_length(q, out);
}
