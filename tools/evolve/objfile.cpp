// Each object lists its vertices, one normal per face, then its faces as
// "f a//n b//n c//n" with 1-based indices counted over the whole file, as OBJ numbers them.
#include "tools/evolve/objfile.h"

#include "engine/generation.h"
#include "engine/population.h"
#include "formwright/version.h"
#include "geometry/settings.h"
#include "geometry/shapes.h"

namespace {

struct objcounts {
    int vertices = 0;
    int normals = 0;
};

void writetriple(std::FILE* file, const char* tag, const vertex& v)
{
    std::fprintf(file, "%s %.17g %.17g %.17g\n", tag, v.x, v.y, v.z);
}

// The program's face normal points against the right-hand rule of the corner order; its
// reverse agrees with the winding, as OBJ readers expect. Adding 0.0 turns -0 into 0.
vertex windingnormal(const vertex& n)
{
    return vertex{-n.x + 0.0, -n.y + 0.0, -n.z + 0.0};
}

// facenormals are the program's normals of the faces, as the window program lights them.
void writeobject(std::FILE* file, const char* name, const vertex* corners, int cornercount, const indexface* faces,
                 const vertex* facenormals, int facecount, objcounts& counts)
{
    std::fprintf(file, "o %s\n", name);
    for (int k = 0; k < cornercount; ++k)
        writetriple(file, "v", corners[k]);
    for (int f = 0; f < facecount; ++f)
        writetriple(file, "vn", windingnormal(facenormals[f]));
    const int v = counts.vertices + 1;
    for (int f = 0; f < facecount; ++f) {
        const int n = counts.normals + f + 1;
        std::fprintf(file, "f %d//%d %d//%d %d//%d\n", v + faces[f].a, n, v + faces[f].b, n, v + faces[f].c, n);
    }
    counts.vertices += cornercount;
    counts.normals += facecount;
}

void writebest(std::FILE* file, const chrome& best, objcounts& counts)
{
    vertex moved[vertex_count];
    for (int k = 0; k < vertex_count; ++k)
        vertex_translate(vertices[k], best.genes[k], moved[k]);
    vertex facenormals[index_count];
    for (int f = 0; f < index_count; ++f)
        vector_normal(moved[indices[f].a], moved[indices[f].b], moved[indices[f].c], facenormals[f]);
    writeobject(file, "best", moved, vertex_count, indices, facenormals, index_count, counts);
}

// Each face moves along its own reference normal, so neighbouring faces no longer share
// corners: the target is a soup of separate triangles, three corners each.
void writetarget(std::FILE* file, double length, objcounts& counts)
{
    vertex corners[3 * index_count];
    indexface faces[index_count];
    for (int f = 0; f < index_count; ++f) {
        vertex offset;
        vector_rescale(normals[f], length, offset);
        vertex_translate(vertices[indices[f].a], offset, corners[3 * f]);
        vertex_translate(vertices[indices[f].b], offset, corners[3 * f + 1]);
        vertex_translate(vertices[indices[f].c], offset, corners[3 * f + 2]);
        faces[f] = indexface{3 * f, 3 * f + 1, 3 * f + 2};
    }
    writeobject(file, "target", corners, 3 * index_count, faces, normals, index_count, counts);
}

}  // namespace

void writeobj(std::FILE* file, const objheader& header, const run& r, bool all)
{
    const settingvalues& s = r.settings;
    std::fprintf(file, "# formwright-evolve %s: best individual after %d generations from seed %u (generation %d)\n",
                 formwrightversion, header.generations, header.seed, r.iterations);
    std::fprintf(file,
                 "# settings: offset %.17g mutation %d angle-factor %.17g length-factor %.17g cross %s mutate %s\n",
                 s.length, s.mutation, s.factor_angle, s.factor_length, s.cross ? "swap" : "blend",
                 s.mutants ? "simple" : "depth");
    std::fputs("# faces keep the program's corner order; vn is the right-hand-rule normal of it\n", file);
    objcounts counts;
    writebest(file, rankedrecord(r, 0), counts);
    if (!all)
        return;
    writeobject(file, "source", vertices, vertex_count, indices, normals, index_count, counts);
    writetarget(file, s.length, counts);
}
