// The GL 1.1 calls the frame code makes, implemented for the page on WebGL 2, which has
// none of them: immediate mode with normals and colours, the matrix stacks, two-sided
// lighting with colour material, polygon modes, bitmaps at a raster position, display
// lists of bitmaps and the two attribute groups the text routines save. Vertices are lit
// and transformed here as GL 1.1 defines it, and drawn in batches through one shader.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

extern "C" {
// WebGL's functions under their prefixed names. The plain names are defined further down, so
// calling glEnable or glViewport from here would come back into this code instead of reaching
// WebGL.
void emscripten_glEnable(GLenum cap);
void emscripten_glDisable(GLenum cap);
GLboolean emscripten_glIsEnabled(GLenum cap);
void emscripten_glClear(GLbitfield mask);
void emscripten_glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
void emscripten_glBlendFunc(GLenum s, GLenum d);
void emscripten_glFrontFace(GLenum mode);
void emscripten_glViewport(GLint x, GLint y, GLsizei w, GLsizei h);
void emscripten_glFlush();
GLenum emscripten_glGetError();
GLuint emscripten_glCreateShader(GLenum type);
void emscripten_glShaderSource(GLuint shader, GLsizei count, const GLchar* const* text, const GLint* length);
void emscripten_glCompileShader(GLuint shader);
GLuint emscripten_glCreateProgram();
void emscripten_glAttachShader(GLuint program, GLuint shader);
void emscripten_glBindAttribLocation(GLuint program, GLuint index, const GLchar* name);
void emscripten_glLinkProgram(GLuint program);
void emscripten_glGetProgramiv(GLuint program, GLenum name, GLint* value);
void emscripten_glGetShaderInfoLog(GLuint shader, GLsizei size, GLsizei* length, GLchar* log);
void emscripten_glUseProgram(GLuint program);
void emscripten_glGenBuffers(GLsizei n, GLuint* buffers);
void emscripten_glBindBuffer(GLenum target, GLuint buffer);
void emscripten_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void emscripten_glEnableVertexAttribArray(GLuint index);
void emscripten_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                      const void* pointer);
void emscripten_glDrawArrays(GLenum mode, GLint first, GLsizei count);
}

namespace {

using vec4 = std::array<float, 4>;
using mat4 = std::array<float, 16>;  // column-major, as GL keeps it

constexpr mat4 identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The element in row r and column c sits at c * 4 + r. Transforming by the product equals
// transforming by b first and then by a.
mat4 multiply(const mat4& a, const mat4& b)
{
    mat4 m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + r] * b[c * 4 + k];
            m[c * 4 + r] = sum;
        }
    return m;
}

// The translation in m[12] to m[14] is weighted by v[3], so a vector with w 0, such as a light's
// direction, is turned but not moved.
vec4 transform(const mat4& m, const vec4& v)
{
    vec4 out{};
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
    return out;
}

// Normals go through the inverse transpose of the model-view matrix's upper 3x3 part.
std::array<float, 3> transformnormal(const mat4& m, const std::array<float, 3>& n)
{
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A singular matrix has no inverse, so the normal passes through unchanged instead of being
    // divided by zero.
    if (det == 0)
        return n;
    // Rows of the inverse transpose are the cofactors divided by the determinant.
    const float inv[3][3] = {{(e * i - f * h), -(d * i - f * g), (d * h - e * g)},
                             {-(b * i - c * h), (a * i - c * g), -(a * h - b * g)},
                             {(b * f - c * e), -(a * f - c * d), (a * e - b * d)}};
    // Lengths change here: a uniform scale of 2 has cofactors 4 and determinant 8, so (0, 0, 1)
    // becomes (0, 0, 0.5). GL_NORMALIZE undoes this in colours().
    std::array<float, 3> out{};
    for (int r = 0; r < 3; ++r)
        out[r] = (inv[r][0] * n[0] + inv[r][1] * n[1] + inv[r][2] * n[2]) / det;
    return out;
}

// Ambient and diffuse start black, so an enabled light adds nothing until glLightfv gives it a
// colour.
struct light {
    bool enabled = false;
    vec4 ambient{0, 0, 0, 1};
    vec4 diffuse{0, 0, 0, 1};
    vec4 specular{0, 0, 0, 1};
    // With w 0 this is a direction towards the light, otherwise a point; lit() tells them apart by
    // w.
    vec4 position{0, 0, 1, 0};  // in eye coordinates
};

// One vertex as the shader takes it: clip position, front and back colour.
struct drawnvertex {
    // The order and tight packing of the three members matter: flushbatch describes them to WebGL
    // as attributes 0, 1 and 2 at bytes 0, 16 and 32 of a 48-byte vertex.
    vec4 position;
    vec4 front;
    vec4 back;
};

// glPushAttrib fills in every field whatever the mask; the mask decides in glPopAttrib which of
// them are put back.
struct attributes {
    GLbitfield mask;
    GLenum matrixmode;
    bool normalize;
    std::array<GLint, 4> viewport;
    GLuint listbase;
};

// Holds its own copy of the bits, so the caller's array may go once glBitmap returns. Empty rows
// mean a bitmap that only moves the raster position.
struct bitmapcall {
    GLsizei width, height;
    GLfloat xorig, yorig, xmove, ymove;
    std::vector<unsigned char> rows;
};

struct glstate {
    // Both stacks start with one matrix and glPopMatrix leaves the last in place, so back() is
    // valid at all times.
    std::vector<mat4> modelview{identity};
    std::vector<mat4> projection{identity};
    GLenum matrixmode = GL_MODELVIEW;
    std::array<GLint, 4> viewport{0, 0, 0, 0};

    vec4 colour{1, 1, 1, 1};
    std::array<float, 3> normal{0, 0, 1};
    bool lighting = false, colormaterial = false, normalize = false, twoside = false;
    std::array<light, 8> lights;
    vec4 sceneambient{0.2f, 0.2f, 0.2f, 1};
    vec4 materialambient{0.2f, 0.2f, 0.2f, 1};
    vec4 materialdiffuse{0.8f, 0.8f, 0.8f, 1};
    GLenum frontface = GL_CCW;
    GLenum polygonmode = GL_FILL;

    // The primitive between glBegin and glEnd, in eye and clip coordinates.
    GLenum primitive = 0;
    // Kept apart from the batch until glEnd, because a triangle's facing is known only when all
    // three corners are.
    std::vector<drawnvertex> primitivevertices;

    // Vertices waiting to be drawn with one WebGL mode.
    GLenum batchmode = GL_TRIANGLES;
    std::vector<drawnvertex> batch;

    // In window pixels, with depth from 0 to 1; drawbitmap converts it back to clip coordinates.
    vec4 rasterwindow{0, 0, 0, 1};
    vec4 rastercolour{1, 1, 1, 1};
    bool rastervalid = true;

    std::vector<attributes> attributestack;
    GLuint listbase = 0;
    // Starts at 1 because 0 in compiling means that no list is open.
    GLuint nextlist = 1;
    GLuint compiling = 0;
    std::map<GLuint, std::vector<bitmapcall>> lists;

    GLuint program = 0;
    GLuint buffer = 0;
};

// Built on the first call, so the state exists before any GL function uses it.
glstate& gl()
{
    static glstate state;
    return state;
}

// Any mode other than GL_PROJECTION selects the model-view stack.
std::vector<mat4>& currentstack()
{
    glstate& s = gl();
    return s.matrixmode == GL_PROJECTION ? s.projection : s.modelview;
}

// Multiplying on the right makes the newest transform act on a vertex first, as GL does. No flush
// is needed, since waiting vertices are already transformed.
void multiplycurrent(const mat4& m)
{
    mat4& top = currentstack().back();
    top = multiply(top, m);
}

// The positions arrive in clip coordinates, so no matrix is applied. The version directive must be
// the first thing in the source, hence no line break after the opening parenthesis.
constexpr const char* vertexshader = R"(#version 300 es
in vec4 position;
in vec4 front;
in vec4 back;
out vec4 frontcolour;
out vec4 backcolour;
void main() {
    gl_Position = position;
    gl_PointSize = 1.0;
    frontcolour = front;
    backcolour = back;
}
)";

// gl_FrontFacing is true for lines and points, so those show the front colour only; addtriangle
// relies on this.
constexpr const char* fragmentshader = R"(#version 300 es
precision highp float;
in vec4 frontcolour;
in vec4 backcolour;
out vec4 colour;
void main() {
    colour = gl_FrontFacing ? frontcolour : backcolour;
}
)";

GLuint compile(GLenum type, const char* text)
{
    const GLuint shader = emscripten_glCreateShader(type);
    emscripten_glShaderSource(shader, 1, &text, nullptr);
    emscripten_glCompileShader(shader);
    return shader;
}

// The shader and the buffer, made on first use in the context then current.
void preparedrawing()
{
    glstate& s = gl();
    // A nonzero program marks the work as done, so it happens once, and a link failure is reported
    // once.
    if (s.program)
        return;
    s.program = emscripten_glCreateProgram();
    emscripten_glAttachShader(s.program, compile(GL_VERTEX_SHADER, vertexshader));
    emscripten_glAttachShader(s.program, compile(GL_FRAGMENT_SHADER, fragmentshader));
    // Bound before linking, since locations take effect at link time. The numbers match the
    // attribute loop in flushbatch.
    emscripten_glBindAttribLocation(s.program, 0, "position");
    emscripten_glBindAttribLocation(s.program, 1, "front");
    emscripten_glBindAttribLocation(s.program, 2, "back");
    emscripten_glLinkProgram(s.program);
    GLint linked = 0;
    emscripten_glGetProgramiv(s.program, GL_LINK_STATUS, &linked);
    if (!linked)
        std::fprintf(stderr, "formwright: the page's shader does not link\n");
    emscripten_glGenBuffers(1, &s.buffer);
}

// Draws the waiting vertices; called before any state they were drawn with changes.
void flushbatch()
{
    glstate& s = gl();
    // Returning here also keeps the shader from being built before there is something to draw.
    if (s.batch.empty())
        return;
    preparedrawing();
    emscripten_glUseProgram(s.program);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
    // Replaces the buffer's whole content with this batch, so drawing starts at vertex 0.
    emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.batch.size() * sizeof(drawnvertex)),
                            s.batch.data(), GL_STREAM_DRAW);
    for (GLuint a = 0; a < 3; ++a) {
        emscripten_glEnableVertexAttribArray(a);
        emscripten_glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(drawnvertex),
                                         reinterpret_cast<const void*>(a * sizeof(vec4)));
    }
    emscripten_glDrawArrays(s.batchmode, 0, static_cast<GLsizei>(s.batch.size()));
    s.batch.clear();
}

void addtobatch(GLenum mode, const drawnvertex& v)
{
    glstate& s = gl();
    // The flush must come before batchmode changes, because flushbatch draws with the stored mode.
    // Changing kinds this way also keeps triangles, lines and points in the order they were
    // issued.
    if (s.batchmode != mode)
        flushbatch();
    s.batchmode = mode;
    s.batch.push_back(v);
}

float clamp01(float x)
{
    return x < 0 ? 0 : x > 1 ? 1 : x;
}

// GL 1.1's lighting of one vertex at eye position v with eye normal n: emission none,
// the scene's ambient, and per light its ambient and diffuse terms (the material's
// specular colour is black, so there is no specular term); alpha is the diffuse alpha.
vec4 lit(const vec4& v, const std::array<float, 3>& n)
{
    const glstate& s = gl();
    // With colour material on, the current colour stands in for both the ambient and the diffuse
    // material.
    const vec4& ambient = s.colormaterial ? s.colour : s.materialambient;
    const vec4& diffuse = s.colormaterial ? s.colour : s.materialdiffuse;
    vec4 c{};
    // With no light enabled this is the whole result: the default 0.2 scene ambient times the
    // default 0.2 material gives 0.04.
    for (int k = 0; k < 3; ++k)
        c[k] = s.sceneambient[k] * ambient[k];
    for (const light& l : s.lights) {
        if (!l.enabled)
            continue;
        std::array<float, 3> d;
        for (int k = 0; k < 3; ++k)
            d[k] = l.position[3] != 0 ? l.position[k] / l.position[3] - v[k] / v[3] : l.position[k];
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // A light exactly at the vertex has no direction and gives only its ambient part. n is
        // used at the length it comes with, so an unnormalized normal scales the diffuse term.
        const float facing = length > 0 ? (n[0] * d[0] + n[1] * d[1] + n[2] * d[2]) / length : 0;
        // A light behind the surface adds no diffuse part instead of darkening it. With facing
        // 0.5, a white light and material 0.8, the diffuse term is 0.4.
        const float diffusepart = facing > 0 ? facing : 0;
        for (int k = 0; k < 3; ++k)
            c[k] += l.ambient[k] * ambient[k] + diffusepart * l.diffuse[k] * diffuse[k];
    }
    // Clamped only after all lights are summed.
    return {clamp01(c[0]), clamp01(c[1]), clamp01(c[2]), clamp01(diffuse[3])};
}

// The colours a vertex at eye position eye gets on front and back faces.
void colours(const vec4& eye, vec4& front, vec4& back)
{
    const glstate& s = gl();
    // Without lighting the current colour goes to both sides as it is, and normals play no part.
    if (!s.lighting) {
        front = back = s.colour;
        return;
    }
    std::array<float, 3> n = transformnormal(s.modelview.back(), s.normal);
    if (s.normalize) {
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A zero normal stays zero, which leaves the vertex with ambient light only.
        if (length > 0)
            for (float& x : n)
                x /= length;
    }
    front = lit(eye, n);
    // Two-sided lighting lights the back with the reversed normal; otherwise both sides share one
    // colour.
    back = s.twoside ? lit(eye, {-n[0], -n[1], -n[2]}) : front;
}

// Whether a triangle of clip positions faces the viewer, by its signed area on screen.
bool frontfacing(const drawnvertex& a, const drawnvertex& b, const drawnvertex& c)
{
    const float ax = a.position[0] / a.position[3], ay = a.position[1] / a.position[3];
    const float bx = b.position[0] / b.position[3], by = b.position[1] / b.position[3];
    const float cx = c.position[0] / c.position[3], cy = c.position[1] / c.position[3];
    // Twice the signed area, positive for counter-clockwise corners: (0, 0), (1, 0), (0, 1) gives
    // 1. A triangle without area counts as facing away under either winding.
    const float area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    return gl().frontface == GL_CCW ? area > 0 : area < 0;
}

// A triangle in the current polygon mode: filled, as its three edges, or as its corners,
// the outlines and corners in the colour of the side that faces the viewer.
void addtriangle(drawnvertex a, drawnvertex b, drawnvertex c)
{
    const GLenum mode = gl().polygonmode;
    // A filled triangle keeps both colours, because the fragment shader picks the side itself.
    if (mode == GL_FILL) {
        for (const drawnvertex& v : {a, b, c})
            addtobatch(GL_TRIANGLES, v);
        return;
    }
    // The shader takes lines and points as front-facing, so the back colour is moved into front
    // here. The corners are passed by value, and the caller's vertices keep theirs.
    if (!frontfacing(a, b, c))
        for (drawnvertex* v : {&a, &b, &c})
            v->front = v->back;
    if (mode == GL_POINT) {
        for (const drawnvertex& v : {a, b, c})
            addtobatch(GL_POINTS, v);
        return;
    }
    // The three edges as separate pairs: a-b, b-c and c-a.
    for (const drawnvertex& v : {a, b, b, c, c, a})
        addtobatch(GL_LINES, v);
}

// Position and colours are fixed at this moment from the current matrices, normal, colour and
// lights. Later changes to those cannot reach the vertex, which is why their setters do not flush.
void vertex(float x, float y, float z)
{
    glstate& s = gl();
    const vec4 eye = transform(s.modelview.back(), {x, y, z, 1});
    drawnvertex v;
    v.position = transform(s.projection.back(), eye);
    colours(eye, v.front, v.back);
    s.primitivevertices.push_back(v);
}

void setcapability(GLenum cap, bool on)
{
    glstate& s = gl();
    // These switches, and the lights below, exist only in this state and were applied when each
    // vertex was issued, so waiting vertices need no flush.
    switch (cap) {
        case GL_LIGHTING: s.lighting = on; return;
        case GL_COLOR_MATERIAL: s.colormaterial = on; return;
        case GL_NORMALIZE: s.normalize = on; return;
        default: break;
    }
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + 8) {
        s.lights[cap - GL_LIGHT0].enabled = on;
        return;
    }
    // The other capabilities, such as GL_BLEND, belong to WebGL, which reads them at draw time.
    // Without the flush, waiting vertices would be drawn under the new setting.
    flushbatch();
    if (on)
        emscripten_glEnable(cap);
    else
        emscripten_glDisable(cap);
}

// One bitmap at the raster position: each set bit a one-pixel point at the pixel's
// centre, in the raster colour and depth; then the raster position moves on.
void drawbitmap(const bitmapcall& b)
{
    glstate& s = gl();
    if (!s.rastervalid)
        return;
    // Rows are padded to four bytes: a width of 9 takes 4 bytes and a width of 33 takes 8.
    const int stride = (b.width + 31) / 32 * 4;
    const float left = std::floor(s.rasterwindow[0] - b.xorig);
    const float bottom = std::floor(s.rasterwindow[1] - b.yorig);
    const auto& vp = s.viewport;
    // Turns window depth 0 to 1 into clip depth -1 to 1.
    const float z = 2 * s.rasterwindow[2] - 1;
    for (int row = 0; row < b.height && !b.rows.empty(); ++row)
        for (int column = 0; column < b.width; ++column) {
            // The highest bit is the leftmost pixel: column 10 is mask 0x20 of byte 1. Row 0 is
            // the bottom row.
            if (!(b.rows[static_cast<std::size_t>(row * stride + column / 8)] & (0x80 >> (column % 8))))
                continue;
            // The inverse of the viewport mapping: in a viewport 200 wide at 0, pixel 0 has its
            // centre at 0.5 and lands on -0.995. The division needs a viewport with a size, so
            // PositionText's zero-size one must be restored before glyph pixels are drawn.
            const float x = (left + column + 0.5f - vp[0]) / vp[2] * 2 - 1;
            const float y = (bottom + row + 0.5f - vp[1]) / vp[3] * 2 - 1;
            addtobatch(GL_POINTS, {{x, y, z, 1}, s.rastercolour, s.rastercolour});
        }
    // Runs for empty rows too, so a blank glyph still advances the text.
    s.rasterwindow[0] += b.xmove;
    s.rasterwindow[1] += b.ymove;
}

mat4 rotation(float angle, float x, float y, float z)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero axis gives no direction to turn about, so nothing turns.
    if (length == 0)
        return identity;
    x /= length, y /= length, z /= length;
    const float radians = angle * 3.14159265358979323846f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    // Listed column by column. For 90 degrees about z, c is 0 and s is 1, so the first column is
    // (0, 1, 0) and +x turns to +y.
    return {t * x * x + c,
            t * x * y + s * z,
            t * x * z - s * y,
            0,
            t * x * y - s * z,
            t * y * y + c,
            t * y * z + s * x,
            0,
            t * x * z + s * y,
            t * y * z - s * x,
            t * z * z + c,
            0,
            0,
            0,
            0,
            1};
}

}  // namespace

extern "C" {

void glBegin(GLenum mode)
{
    gl().primitive = mode;
    gl().primitivevertices.clear();
}

void glEnd()
{
    glstate& s = gl();
    const std::vector<drawnvertex>& v = s.primitivevertices;
    switch (s.primitive) {
        case GL_TRIANGLES:
            // Corners left over after the last full triangle are dropped: 7 vertices make two
            // triangles.
            for (std::size_t i = 0; i + 2 < v.size(); i += 3)
                addtriangle(v[i], v[i + 1], v[i + 2]);
            break;
        case GL_LINES:
            for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
                addtobatch(GL_LINES, v[i]);
                addtobatch(GL_LINES, v[i + 1]);
            }
            break;
        case GL_LINE_STRIP:
            // A strip is split into separate segments, n vertices giving n - 1, so that several
            // strips and lines can share one batch without being joined.
            for (std::size_t i = 0; i + 1 < v.size(); ++i) {
                addtobatch(GL_LINES, v[i]);
                addtobatch(GL_LINES, v[i + 1]);
            }
            break;
        case GL_POINTS:
            for (const drawnvertex& p : v)
                addtobatch(GL_POINTS, p);
            break;
        // Other primitive kinds draw nothing.
        default: break;
    }
    s.primitivevertices.clear();
    s.primitive = 0;
}

void glVertex2d(GLdouble x, GLdouble y)
{
    vertex(static_cast<float>(x), static_cast<float>(y), 0);
}

void glVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    vertex(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void glNormal3d(GLdouble x, GLdouble y, GLdouble z)
{
    // Stored untransformed; colours() applies the model-view matrix that is current at each
    // vertex.
    gl().normal = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    gl().colour = {r, g, b, a};
}

void glEnable(GLenum cap)
{
    setcapability(cap, true);
}

void glDisable(GLenum cap)
{
    setcapability(cap, false);
}

GLboolean glIsEnabled(GLenum cap)
{
    const glstate& s = gl();
    // Mirrors setcapability: a capability kept in this state there must be answered from it here,
    // since WebGL is not told of it.
    switch (cap) {
        case GL_LIGHTING: return s.lighting;
        case GL_COLOR_MATERIAL: return s.colormaterial;
        case GL_NORMALIZE: return s.normalize;
        default: break;
    }
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + 8)
        return s.lights[cap - GL_LIGHT0].enabled;
    return emscripten_glIsEnabled(cap);
}

void glMatrixMode(GLenum mode)
{
    gl().matrixmode = mode;
}

void glLoadIdentity()
{
    currentstack().back() = identity;
}

void glPushMatrix()
{
    auto& stack = currentstack();
    stack.push_back(stack.back());
}

void glPopMatrix()
{
    auto& stack = currentstack();
    // A pop too many is ignored, which keeps the matrix that back() depends on.
    if (stack.size() > 1)
        stack.pop_back();
}

void glTranslated(GLdouble x, GLdouble y, GLdouble z)
{
    mat4 m = identity;
    // The fourth column, as the matrix is column-major.
    m[12] = static_cast<float>(x), m[13] = static_cast<float>(y), m[14] = static_cast<float>(z);
    multiplycurrent(m);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    glTranslated(x, y, z);
}

void glScaled(GLdouble x, GLdouble y, GLdouble z)
{
    mat4 m = identity;
    m[0] = static_cast<float>(x), m[5] = static_cast<float>(y), m[10] = static_cast<float>(z);
    multiplycurrent(m);
}

void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z)
{
    multiplycurrent(
        rotation(static_cast<float>(angle), static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble znear, GLdouble zfar)
{
    // Dividing by 360 halves the angle and converts degrees to radians at once: fovy 90 gives tan
    // 45 degrees and f = 1.
    const double f = 1.0 / std::tan(fovy * 3.14159265358979323846 / 360.0);
    mat4 m{};
    m[0] = static_cast<float>(f / aspect);
    m[5] = static_cast<float>(f);
    m[10] = static_cast<float>((zfar + znear) / (znear - zfar));
    // Makes clip w the distance in front of the eye, -z. With znear 1 and zfar 3, m[10] is -2 and
    // m[14] is -3, so z = -1 maps to depth -1 and z = -3 to 1.
    m[11] = -1;
    m[14] = static_cast<float>(2 * zfar * znear / (znear - zfar));
    multiplycurrent(m);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    // WebGL applies the viewport when it draws, so waiting vertices go out under the old one
    // first. The copy kept here serves the raster position and bitmaps.
    flushbatch();
    gl().viewport = {x, y, width, height};
    emscripten_glViewport(x, y, width, height);
}

void glLightfv(GLenum name, GLenum parameter, const GLfloat* values)
{
    glstate& s = gl();
    if (name < GL_LIGHT0 || name >= GL_LIGHT0 + 8)
        return;
    light& l = s.lights[name - GL_LIGHT0];
    // Four floats are read whatever the parameter, so values must hold that many.
    const vec4 v{values[0], values[1], values[2], values[3]};
    switch (parameter) {
        case GL_AMBIENT: l.ambient = v; break;
        case GL_DIFFUSE: l.diffuse = v; break;
        case GL_SPECULAR: l.specular = v; break;
        // Fixed in eye coordinates by the model-view matrix of this call; later matrix changes do
        // not move the light.
        case GL_POSITION: l.position = transform(s.modelview.back(), v); break;
        default: break;
    }
}

void glLightModelf(GLenum parameter, GLfloat value)
{
    if (parameter == GL_LIGHT_MODEL_TWO_SIDE)
        gl().twoside = value != 0;
    // GL_LIGHT_MODEL_LOCAL_VIEWER changes only specular light, of which there is none.
}

void glColorMaterial(GLenum, GLenum)
{
    // The frame asks for front and back ambient and diffuse, which lit() follows.
}

// The frame asks for smooth shading, WebGL's only kind.
void glShadeModel(GLenum) {}

void glFrontFace(GLenum mode)
{
    // The winding matters twice: to WebGL for the filled triangles still waiting, and to
    // frontfacing() for outlines and corners.
    flushbatch();
    gl().frontface = mode;
    emscripten_glFrontFace(mode);
}

void glPolygonMode(GLenum, GLenum mode)
{
    // The face argument is ignored and the mode holds for both sides. It is applied at glEnd, so
    // triangles already in the batch keep their form.
    gl().polygonmode = mode;
}

void glBlendFunc(GLenum source, GLenum destination)
{
    flushbatch();
    emscripten_glBlendFunc(source, destination);
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a)
{
    emscripten_glClearColor(r, g, b, a);
}

void glClear(GLbitfield mask)
{
    // Puts earlier vertices on the frame before it is cleared; left waiting, they would appear on
    // top of the cleared picture.
    flushbatch();
    emscripten_glClear(mask);
}

void glFlush()
{
    // Ends a frame's drawing: without it the last batch would wait for some later state change.
    flushbatch();
    emscripten_glFlush();
}

GLenum glGetError()
{
    return emscripten_glGetError();
}

// The raster position: transformed, clipped (a point outside the view volume makes it
// invalid) and mapped to the window; its colour is lit like a vertex's.
void glRasterPos4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    glstate& s = gl();
    const vec4 eye = transform(s.modelview.back(), {x, y, z, w});
    const vec4 clip = transform(s.projection.back(), eye);
    s.rastervalid = true;
    for (int k = 0; k < 3; ++k)
        if (clip[k] < -clip[3] || clip[k] > clip[3])
            s.rastervalid = false;
    // An invalid position keeps the old coordinates and colour, but drawbitmap draws nothing and
    // does not advance until a valid one is set.
    if (!s.rastervalid)
        return;
    const auto& vp = s.viewport;
    // With PositionText's zero-size viewport the size terms vanish and the result is exactly the
    // viewport's corner, at depth 0.5. Its point is the origin under identity matrices, so it
    // passes the clip test even when that corner lies off the window.
    s.rasterwindow = {vp[0] + (clip[0] / clip[3] + 1) * vp[2] / 2, vp[1] + (clip[1] / clip[3] + 1) * vp[3] / 2,
                      (clip[2] / clip[3] + 1) / 2, 1};
    vec4 back;
    colours(eye, s.rastercolour, back);
}

void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
              const GLubyte* bitmap)
{
    glstate& s = gl();
    bitmapcall call{width, height, xorig, yorig, xmove, ymove, {}};
    // Copies whole padded rows, the layout drawbitmap reads. A null bitmap leaves rows empty.
    if (bitmap)
        call.rows.assign(bitmap, bitmap + static_cast<std::size_t>((width + 31) / 32 * 4) * height);
    // While a list is open the call is only recorded, and neither draws nor moves the raster
    // position.
    if (s.compiling)
        s.lists[s.compiling].push_back(std::move(call));
    else
        drawbitmap(call);
}

void glPushAttrib(GLbitfield mask)
{
    const glstate& s = gl();
    gl().attributestack.push_back({mask, s.matrixmode, s.normalize, s.viewport, s.listbase});
}

void glPopAttrib()
{
    glstate& s = gl();
    if (s.attributestack.empty())
        return;
    // Copied out before pop_back destroys the entry.
    const attributes saved = s.attributestack.back();
    s.attributestack.pop_back();
    if (saved.mask & GL_TRANSFORM_BIT) {
        s.matrixmode = saved.matrixmode;
        s.normalize = saved.normalize;
    }
    // Goes through glViewport so that the batch is flushed and WebGL's own viewport is restored
    // too.
    if (saved.mask & GL_VIEWPORT_BIT)
        glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    if (saved.mask & GL_LIST_BIT)
        s.listbase = saved.listbase;
}

// Display lists hold the bitmaps compiled into them, the only calls the text routines
// put there.
GLuint glGenLists(GLsizei range)
{
    // Hands out consecutive numbers that are not reused: a first request for 256 returns 1, the
    // next returns 257. The lists themselves appear in glNewList.
    glstate& s = gl();
    const GLuint first = s.nextlist;
    s.nextlist += static_cast<GLuint>(range);
    return first;
}

void glNewList(GLuint list, GLenum)
{
    gl().compiling = list;
    // Compiling a list again replaces its content instead of adding to it.
    gl().lists[list].clear();
}

void glEndList()
{
    gl().compiling = 0;
}

void glDeleteLists(GLuint list, GLsizei range)
{
    // Numbers without a list are passed over.
    for (GLsizei i = 0; i < range; ++i)
        gl().lists.erase(list + static_cast<GLuint>(i));
}

void glListBase(GLuint base)
{
    gl().listbase = base;
}

void glCallList(GLuint list)
{
    const auto found = gl().lists.find(list);
    // An undefined list draws nothing.
    if (found != gl().lists.end())
        for (const bitmapcall& call : found->second)
            drawbitmap(call);
}

void glCallLists(GLsizei n, GLenum type, const GLvoid* lists)
{
    if (type != GL_UNSIGNED_BYTE)
        return;
    const auto* codes = static_cast<const GLubyte*>(lists);
    // Each byte is an offset from the list base: with base 1, 'A' (65) calls list 66. Each bitmap
    // moves the raster position, which sets the next glyph beside it.
    for (GLsizei i = 0; i < n; ++i)
        glCallList(gl().listbase + codes[i]);
}

}  // extern "C"
