// Scene drawing in immediate mode. Every normal is recomputed every frame; the best fit
// and the glass are blended, everything else draws with whatever blending is current.
#include "viewer/scene.h"

#include "viewer/opengl.h"

#include "engine/population.h"
#include "geometry/settings.h"
#include "geometry/shapes.h"

namespace {

// The normal has to go first: GL gives a vertex the normal that is current when the vertex is
// issued.
void corner(const vertex& normal, const vertex& point)
{
    glNormal3d(normal.x, normal.y, normal.z);
    glVertex3d(point.x, point.y, point.z);
}

// Only has meaning between glBegin(GL_LINES) and glEnd, where each pair of vertices is one
// segment.
void line(const vertex& from, const vertex& to)
{
    glVertex3d(from.x, from.y, from.z);
    glVertex3d(to.x, to.y, to.z);
}

void drawsourcenormals()
{
    glBegin(GL_LINES);
    glColor4f(1.0f, 0.0f, 0.0f, 0.5f);
    // One line per face, from the face's first corner to that corner moved by normals[i].
    for (int i = 0; i < index_count; ++i) {
        const vertex& a = vertices[indices[i].a];
        vertex tip;
        vertex_translate(a, normals[i], tip);
        line(a, tip);
    }
    glEnd();
}

void drawsourceface(int i)
{
    const indexface& f = indices[i];
    glBegin(GL_TRIANGLES);
    glColor4f(0.6f, 0.5f, 0.5f, 1.0f);
    corner(normals[i], vertices[f.a]);
    corner(normals[i], vertices[f.b]);
    corner(normals[i], vertices[f.c]);
    glEnd();
}

// All three corners move by the same offset, so the triangle keeps its shape and direction and
// normals[i] still serves for lighting. Neighbours with different normals come apart at their
// shared edge.
void drawtargetface(int i, double length)
{
    const indexface& f = indices[i];
    vertex offset, a, b, c;
    vector_rescale(normals[i], length, offset);
    vertex_translate(vertices[f.a], offset, a);
    vertex_translate(vertices[f.b], offset, b);
    vertex_translate(vertices[f.c], offset, c);
    glBegin(GL_TRIANGLES);
    glColor4f(0.5f, 0.6f, 0.5f, 1.0f);
    corner(normals[i], a);
    corner(normals[i], b);
    corner(normals[i], c);
    glEnd();
}

void drawbestfitface(int i, const run& r)
{
    const indexface& f = indices[i];
    // Genes are indexed by vertex, not by face, so faces that share a vertex move it alike and
    // stay joined.
    const vertex* genes = rankedrecord(r, 0).genes;
    vertex a, b, c, m;
    vertex_translate(vertices[f.a], genes[f.a], a);
    vertex_translate(vertices[f.b], genes[f.b], b);
    vertex_translate(vertices[f.c], genes[f.c], c);
    // The genes move the corners independently, so normals[i] no longer fits and the normal is
    // taken from the moved corners.
    vector_normal(a, b, c, m);

    glEnable(GL_BLEND);
    glBegin(GL_TRIANGLES);
    glColor4f(1.0f, 0.5f, 0.25f, 0.8f);
    corner(m, a);
    corner(m, b);
    corner(m, c);
    glEnd();
    // Switched off before the normal line and the hint, which are therefore drawn without blending
    // despite their alpha of 0.5.
    glDisable(GL_BLEND);

    if (r.settings.normalz) {
        vertex tip;
        vertex_translate(b, m, tip);
        glBegin(GL_LINES);
        glColor4f(1.0f, 0.0f, 0.0f, 0.5f);
        line(b, tip);
        glEnd();
    }
    // A collapsed face has no plane to project onto, so it has no hint.
    if (r.settings.hints && vector_dot(m, m) != 0.0) {
        // The hint runs from the source corner to its projection onto the plane through a with
        // normal m.
        vertex foot;
        vertex_project(m, a, vertices[f.a], foot);
        glBegin(GL_LINES);
        glColor4f(0.0f, 0.0f, 1.0f, 0.5f);
        line(vertices[f.a], foot);
        glEnd();
    }
}

struct contextmesh {
    const vertex* verts;
    const indexface* faces;
    int count;
};

void drawcontextmeshes()
{
    constexpr contextmesh opaque[] = {
        {face_back_vertices, face_back_indices, face_back_index_count},
        {inhull_vertices, inhull_indices, inhull_index_count},
        {face_front_vertices, face_front_indices, face_front_index_count},
        {outhull_vertices, outhull_indices, outhull_index_count},
    };
    for (const contextmesh& mesh : opaque) {
        glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
        flush_mesh(mesh.verts, mesh.faces, mesh.count);
    }
    // The glass comes after the opaque meshes because blending mixes it with what the frame
    // already holds.
    glColor4f(0.6f, 0.6f, 0.8f, 0.5f);
    glEnable(GL_BLEND);
    flush_mesh(glass_vertices, glass_indices, glass_index_count);
    glDisable(GL_BLEND);
}

}  // namespace

// Sets no colour of its own; the indices in faces count from the start of verts.
void flush_mesh(const vertex* verts, const indexface* faces, int count)
{
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < count; ++i) {
        const vertex& a = verts[faces[i].a];
        const vertex& b = verts[faces[i].b];
        const vertex& c = verts[faces[i].c];
        vertex n;
        vector_normal(a, b, c, n);
        corner(n, a);
        corner(n, b);
        corner(n, c);
    }
    glEnd();
}

void drawscene(run& r)
{
    // A reference, so the step added to rotz below stays in the run and the next frame turns on
    // from there.
    settingvalues& s = r.settings;
    glPushMatrix();
    // GL applies the last transform to a vertex first: the centroid moves to the origin, then come
    // the turns about z, y and x, then the zoom. The model therefore turns and scales about its
    // centroid.
    glScaled(s.zoomfactor, s.zoomfactor, s.zoomfactor);
    if (s.rotation)
        s.rotz += anistep;
    // The extra 270 degrees stand the model's +z axis upright on the screen.
    glRotated(s.rotx + 270.0, 1.0, 0.0, 0.0);
    glRotated(s.roty, 0.0, 1.0, 0.0);
    glRotated(s.rotz, 0.0, 0.0, 1.0);
    glTranslated(-centroid.x, -centroid.y, -centroid.z);

    if (s.normalz)
        drawsourcenormals();
    for (int i = 0; i < index_count; ++i) {
        if (s.srcshape)
            drawsourceface(i);
        if (s.trgshape)
            drawtargetface(i, s.length);
    }
    // A second pass over the faces, so that the best fit blends over source and target faces
    // already drawn.
    if (s.evoshape)
        for (int i = 0; i < index_count; ++i)
            drawbestfitface(i, r);
    drawcontextmeshes();

    glPopMatrix();
}
