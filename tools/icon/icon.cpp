// formwright-icon: writes the program's icon as SVG on stdout: the base shape turned as the
// window first shows it, its faces filled back to front and shaded by one light.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "geometry/shapes.h"

namespace {

constexpr double size = 256.0;  // the SVG's view box, square
constexpr double margin = 12.0;

// The view: turned about x, then z, as the scene turns the surface before rotation starts.
vertex turned(const vertex& v)
{
    const double pi = std::acos(-1.0);
    const double ax = 15.0 * pi / 180.0, az = 270.0 * pi / 180.0;
    const vertex x = {v.x, v.y * std::cos(ax) - v.z * std::sin(ax), v.y * std::sin(ax) + v.z * std::cos(ax)};
    return {x.x * std::cos(az) - x.y * std::sin(az), x.x * std::sin(az) + x.y * std::cos(az), x.z};
}

struct face {
    std::array<vertex, 3> corners;
    double depth, light;
};

face makeface(const indexface& f)
{
    face out{{turned(vertices[f.a]), turned(vertices[f.b]), turned(vertices[f.c])}, 0.0, 0.0};
    vertex u{}, v{}, n{};
    vector_make(out.corners[0], out.corners[1], u);
    vector_make(out.corners[0], out.corners[2], v);
    vector_cross(u, v, n);
    const double length = std::sqrt(vector_dot(n, n));
    const vertex lightdirection = {-0.4, 0.5, 0.77};
    out.light = length > 0.0 ? std::fabs(vector_dot(n, lightdirection)) / length : 0.0;
    out.depth = (out.corners[0].z + out.corners[1].z + out.corners[2].z) / 3.0;
    return out;
}

}  // namespace

int main()
{
    std::array<face, index_count> faces{};
    for (int i = 0; i < index_count; ++i)
        faces[i] = makeface(indices[i]);
    std::sort(faces.begin(), faces.end(), [](const face& a, const face& b) { return a.depth < b.depth; });

    vertex low = {HUGE_VAL, HUGE_VAL, 0.0}, high = {-HUGE_VAL, -HUGE_VAL, 0.0};
    for (const face& f : faces)
        for (const vertex& c : f.corners) {
            low = {std::min(low.x, c.x), std::min(low.y, c.y), 0.0};
            high = {std::max(high.x, c.x), std::max(high.y, c.y), 0.0};
        }
    // The longer side fills the box less the margins; the shape is centred in it.
    const double scale = (size - 2.0 * margin) / std::max(high.x - low.x, high.y - low.y);
    const double left = (size - (high.x - low.x) * scale) / 2.0, top = (size - (high.y - low.y) * scale) / 2.0;
    std::printf("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" viewBox=\"0 0 %g %g\">\n", size,
                size, size, size);
    std::printf("<g stroke=\"#2a3550\" stroke-width=\"1\" stroke-linejoin=\"round\">\n");
    for (const face& f : faces) {
        // The best fit's orange, from dark to lit.
        const double shade = 0.35 + 0.65 * f.light;
        std::printf("<polygon fill=\"#%02x%02x%02x\" points=\"", static_cast<int>(255 * shade),
                    static_cast<int>(128 * shade), static_cast<int>(64 * shade));
        for (const vertex& c : f.corners)
            std::printf("%.1f,%.1f ", left + (c.x - low.x) * scale, top + (high.y - c.y) * scale);
        std::printf("\"/>\n");
    }
    std::printf("</g>\n</svg>\n");
    return 0;
}
