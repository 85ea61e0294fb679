// The GL state set at start-up, the moving light and the scene, read back from a real GL
// context: switches and matrices with glGet, the scene's primitives through feedback mode.
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/population.h"
#include "geometry/settings.h"
#include "geometry/shapes.h"
#include "tests/viewer_gl.h"
#include "viewer/glcontext.h"
#include "viewer/scene.h"
#include "viewer/screen.h"

namespace {

using matrix = std::array<GLdouble, 16>;

// OpenGL returns matrices column by column, so elements 12 to 14 hold the translation.
matrix currentmatrix(GLenum which)
{
    matrix m{};
    glGetDoublev(which, m.data());
    return m;
}

void expectmatrixnear(const matrix& actual, const matrix& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << "element " << i;
}

std::array<GLfloat, 4> lightvalue(GLenum light, GLenum name)
{
    std::array<GLfloat, 4> v{};
    glGetLightfv(light, name, v.data());
    return v;
}

// A tolerance of 0.0 demands exact equality, which suits values that GL only stores; positions
// need a margin because GL transforms them.
void expectvaluesnear(const std::array<GLfloat, 4>& actual, const std::array<GLfloat, 4>& expected, double tolerance)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

using ViewerState = ViewerGL;

// The fixture has already set the state, so this test only reads it back and must not draw or
// switch anything before it looks.
TEST_F(ViewerState, EnableOpenGLSetsTheStartUpState)
{
    for (GLenum cap : {GL_DEPTH_TEST, GL_COLOR_MATERIAL, GL_NORMALIZE, GL_BLEND, GL_LIGHTING, GL_LIGHT0, GL_LIGHT1})
        EXPECT_TRUE(glIsEnabled(cap)) << "capability 0x" << std::hex << cap;
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    GLint value[4] = {};
    glGetIntegerv(GL_DEPTH_FUNC, value);
    EXPECT_EQ(value[0], GL_LESS);
    glGetIntegerv(GL_DEPTH_BITS, value);
    // The context may supply more depth bits than asked for, so only a minimum is checked.
    EXPECT_GE(value[0], 16);
    glGetIntegerv(GL_BLEND_SRC, value);
    EXPECT_EQ(value[0], GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, value);
    EXPECT_EQ(value[0], GL_ONE_MINUS_SRC_ALPHA);
    glGetIntegerv(GL_FRONT_FACE, value);
    EXPECT_EQ(value[0], GL_CCW);
    glGetIntegerv(GL_SHADE_MODEL, value);
    EXPECT_EQ(value[0], GL_SMOOTH);
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, value);
    EXPECT_EQ(value[0], GL_FRONT_AND_BACK);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, value);
    EXPECT_EQ(value[0], GL_AMBIENT_AND_DIFFUSE);
    glGetIntegerv(GL_MATRIX_MODE, value);
    EXPECT_EQ(value[0], GL_MODELVIEW);
    glGetIntegerv(GL_VIEWPORT, value);
    EXPECT_EQ(value[0], 0);
    EXPECT_EQ(value[1], 0);
    EXPECT_EQ(value[2], screen.right);
    EXPECT_EQ(value[3], screen.bottom);

    GLfloat model[1] = {};
    glGetFloatv(GL_LIGHT_MODEL_TWO_SIDE, model);
    EXPECT_EQ(model[0], 1.0f);
    glGetFloatv(GL_LIGHT_MODEL_LOCAL_VIEWER, model);
    EXPECT_EQ(model[0], 0.0f);

    // The camera is the identity moved 20 units back along z, which column order puts in element
    // 14.
    matrix camera{};
    camera[0] = camera[5] = camera[10] = camera[15] = 1.0;
    camera[14] = -20.0;
    expectmatrixnear(currentmatrix(GL_MODELVIEW_MATRIX), camera);

    // This is the cotangent of half the 60 degree field of view: 1 / tan(30 degrees) = 1.732. On a
    // 1024 x 768 screen the aspect is 1.333, so x is scaled by 1.299.
    const double f = 1.0 / std::tan(std::acos(-1.0) / 6.0);
    const double aspect = static_cast<double>(screen.right) / screen.bottom;
    matrix projection{};
    projection[0] = f / aspect;
    projection[5] = f;
    // With the near plane at 1 and the far plane at 256 this is 257 / -255 = -1.0078, and element
    // 14 is 512 / -255 = -2.0078.
    projection[10] = (256.0 + 1.0) / (1.0 - 256.0);
    projection[11] = -1.0;
    projection[14] = 2.0 * 256.0 * 1.0 / (1.0 - 256.0);
    expectmatrixnear(currentmatrix(GL_PROJECTION_MATRIX), projection);

    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        expectvaluesnear(lightvalue(light, GL_AMBIENT), {0.2f, 0.2f, 0.15f, 0.8f}, 0.0);
        expectvaluesnear(lightvalue(light, GL_DIFFUSE), {0.9f, 0.9f, 0.9f, 1.0f}, 0.0);
        expectvaluesnear(lightvalue(light, GL_SPECULAR), {1.0f, 1.0f, 1.0f, 0.0f}, 0.0);
    }
    // Positions are kept in eye coordinates: moved by the camera's translation times w.
    expectvaluesnear(lightvalue(GL_LIGHT0, GL_POSITION), {-5.0f, 0.0f, -25.0f - 20.0f * 0.5f, 0.5f}, 1e-5);
    // The eye z is -1 - 10 = -11. Dividing by w = 0.5 puts the light 22 units in front of the eye.
    expectvaluesnear(lightvalue(GL_LIGHT1, GL_POSITION), {0.0f, 0.0f, -1.0f - 20.0f * 0.5f, 0.5f}, 1e-5);
}

TEST_F(ViewerState, MoveLightFollowsRotz)
{
    struct lightcase {
        double rotz;
        std::array<GLfloat, 4> position;  // before the camera's translation
    };
    // The positions fit a circle of radius 25 at the angle (rotz - 90) * 3.1415 / 180. For rotz =
    // 0 that gives x = 25 * cos(-1.57075) = 0.0011582 and y = -25. The tolerance of 2e-5 is finer
    // than this offset, so a more exact pi in the light's code would fail the test.
    const lightcase cases[] = {
        {90.0, {25.0f, 0.0f, 0.0f, 0.1f}},
        {0.0, {0.0011582f, -25.0f, 0.0f, 0.1f}},  // 3.1415 instead of pi leaves x off zero
        {180.0, {0.0011582f, 25.0f, 0.0f, 0.1f}},
        {-90.0, {-25.0f, -0.0023163f, 0.0f, 0.1f}},
    };
    for (const lightcase& c : cases) {
        r.settings.rotz = c.rotz;
        movelight(r.settings.rotz);
        std::array<GLfloat, 4> eye = c.position;
        // The camera shifts z by -20 times w, so 0 becomes -2 in eye coordinates; x and y are
        // unaffected.
        eye[2] = -20.0f * 0.1f;
        expectvaluesnear(lightvalue(GL_LIGHT1, GL_POSITION), eye, 2e-5);
    }
}

using ViewerScene = ViewerGL;

TEST_F(ViewerScene, LeavesTheMatrixAloneBlendingOffAndTurnsByAnistep)
{
    const matrix before = currentmatrix(GL_MODELVIEW_MATRIX);
    // Blending is switched on first so that finding it off afterwards is the work of drawscene.
    glEnable(GL_BLEND);
    drawscene(r);
    EXPECT_EQ(currentmatrix(GL_MODELVIEW_MATRIX), before);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // The sum is built by the same additions as in the scene, one step per call, so exact
    // comparison of doubles holds.
    EXPECT_EQ(r.settings.rotz, 0.0 + anistep);
    drawscene(r);
    EXPECT_EQ(r.settings.rotz, 0.0 + anistep + anistep);

    // With rotation off, a further frame must leave the angle where it was.
    r.settings.rotation = false;
    drawscene(r);
    EXPECT_EQ(r.settings.rotz, 0.0 + anistep + anistep);
}

// What feedback mode reports of one drawscene, with lighting off so that every primitive
// carries the colour it was given.
struct primitivecount {
    // Polygons and lines are sorted by colour alone, and what matches no known colour goes to
    // other or otherlines. The order of the fields matters, because the layer cases fill them by
    // position.
    int source = 0, target = 0, bestfit = 0, grey = 0, glass = 0, other = 0;
    int redlines = 0, bluelines = 0, otherlines = 0;
};

bool samecolour(const GLfloat* c, float r, float g, float b, float a)
{
    return std::fabs(c[0] - r) < 1e-3f && std::fabs(c[1] - g) < 1e-3f && std::fabs(c[2] - b) < 1e-3f &&
           std::fabs(c[3] - a) < 1e-3f;
}

primitivecount countscene(run& r)
{
    // The buffer holds 1048576 floats. A triangle takes 2 + 3 * 7 = 23 of them, so some 45000
    // triangles fit. It is static so that repeated calls reuse the same memory.
    static std::vector<GLfloat> feedback(1 << 20);
    glDisable(GL_LIGHTING);
    // GL requires the buffer to be set before feedback mode is entered.
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D_COLOR, feedback.data());
    glRenderMode(GL_FEEDBACK);
    drawscene(r);
    // Leaving feedback mode returns the number of floats written, or a negative value on overflow.
    // In that case the loop below does not run and all counts stay 0.
    const GLint used = glRenderMode(GL_RENDER);
    glEnable(GL_LIGHTING);
    EXPECT_GT(used, 0) << "feedback buffer overflow";

    constexpr int vertexsize = 3 + 4;  // window x, y, z and RGBA
    primitivecount n;
    // Records differ in length, so the index is advanced in the body according to the token.
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLint>(feedback[i++]);
        if (token == GL_POLYGON_TOKEN) {
            const auto corners = static_cast<GLint>(feedback[i++]);
            // Skips the first corner's x, y and z to reach its colour. The other corners are not
            // examined.
            const GLfloat* c = &feedback[i + 3];
            if (samecolour(c, 0.6f, 0.5f, 0.5f, 1.0f))
                ++n.source;
            else if (samecolour(c, 0.5f, 0.6f, 0.5f, 1.0f))
                ++n.target;
            else if (samecolour(c, 1.0f, 0.5f, 0.25f, 0.8f))
                ++n.bestfit;
            else if (samecolour(c, 0.5f, 0.5f, 0.5f, 1.0f))
                ++n.grey;
            else if (samecolour(c, 0.6f, 0.6f, 0.8f, 0.5f))
                ++n.glass;
            else
                ++n.other;
            // Uses the reported corner count rather than 3, because clipping can add corners to a
            // triangle. An unclipped one takes 3 * 7 = 21 floats.
            i += corners * vertexsize;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            const GLfloat* c = &feedback[i + 3];
            if (samecolour(c, 1.0f, 0.0f, 0.0f, 0.5f))
                ++n.redlines;
            else if (samecolour(c, 0.0f, 0.0f, 1.0f, 0.5f))
                ++n.bluelines;
            else
                ++n.otherlines;
            // A line record has no corner count: two vertices, 14 floats, follow the token
            // directly.
            i += 2 * vertexsize;
        } else {
            // The length of an unknown record is not known here, so the rest of the buffer cannot
            // be read in step and the walk stops.
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
    }
    return n;
}

// These four meshes share one grey, so only their sum can be checked. Each index entry is one
// triangle.
constexpr int contextgrey = face_back_index_count + inhull_index_count + face_front_index_count + outhull_index_count;

struct layercase {
    const char* name;
    bool srcshape, trgshape, evoshape, hints, normalz;
    primitivecount expected;
};

TEST_F(ViewerScene, DrawsTheLayersItsFlagsSelect)
{
    // The 168 red lines are 84 for the source and 84 for the best fit; the target adds none. The
    // blue hints need both their own flag and the best fit, so hiding the best fit takes them away
    // as well. Grey and glass stay the same in every case because no flag here controls them.
    const layercase cases[] = {
        {"defaults", true, true, true, true, false, {84, 84, 84, contextgrey, glass_index_count, 0, 0, 84, 0}},
        {"normal lines", true, true, true, true, true, {84, 84, 84, contextgrey, glass_index_count, 0, 168, 84, 0}},
        {"no best fit: no hints, only the source's normal lines",
         true,
         true,
         false,
         true,
         true,
         {84, 84, 0, contextgrey, glass_index_count, 0, 84, 0, 0}},
        {"no hints", true, true, true, false, false, {84, 84, 84, contextgrey, glass_index_count, 0, 0, 0, 0}},
        {"all layers off: the context meshes only",
         false,
         false,
         false,
         false,
         false,
         {0, 0, 0, contextgrey, glass_index_count, 0, 0, 0, 0}},
    };
    // Small enough that nothing reaches the clipping planes, so every primitive is reported.
    r.settings.zoomfactor = 1.0;
    // Keeps drawscene from turning the scene between cases, so that they differ only in their
    // flags.
    r.settings.rotation = false;
    for (const layercase& c : cases) {
        r.settings.srcshape = c.srcshape;
        r.settings.trgshape = c.trgshape;
        r.settings.evoshape = c.evoshape;
        r.settings.hints = c.hints;
        r.settings.normalz = c.normalz;
        const primitivecount n = countscene(r);
        EXPECT_EQ(n.source, c.expected.source) << c.name;
        EXPECT_EQ(n.target, c.expected.target) << c.name;
        EXPECT_EQ(n.bestfit, c.expected.bestfit) << c.name;
        EXPECT_EQ(n.grey, c.expected.grey) << c.name;
        EXPECT_EQ(n.glass, c.expected.glass) << c.name;
        // A polygon in an unexpected colour would land here, so a changed material cannot slip
        // through as a missing layer only.
        EXPECT_EQ(n.other, 0) << c.name;
        EXPECT_EQ(n.redlines, c.expected.redlines) << c.name;
        EXPECT_EQ(n.bluelines, c.expected.bluelines) << c.name;
        EXPECT_EQ(n.otherlines, 0) << c.name;
    }
}

TEST_F(ViewerScene, ACollapsedBestFitFaceDrawsNoHint)
{
    // Move face 0's three corners onto one point: its normal is zero, and so is the normal
    // of every face that shares two of those corners with it.
    const indexface& f = indices[0];
    // A gene is the offset from a source vertex to its best fit place. Storing vertices[f.a] minus
    // the corner moves that corner onto f.a; for f.a itself the offset is zero.
    for (int corner : {f.a, f.b, f.c})
        vector_make(vertices[corner], vertices[f.a], ownrecords(r)[0].genes[corner]);
    int collapsed = 0;
    for (const indexface& face : indices) {
        int shared = 0;
        for (int corner : {face.a, face.b, face.c})
            shared += corner == f.a || corner == f.b || corner == f.c;
        // Two corners on one point leave a face without area. Face 0 shares all three corners with
        // itself, so it is counted too.
        collapsed += shared >= 2;
    }
    ASSERT_GE(collapsed, 1);
    r.settings.zoomfactor = 1.0;
    r.settings.rotation = false;
    const primitivecount n = countscene(r);
    // One hint per face is expected, less those whose normal has no direction.
    EXPECT_EQ(n.bluelines, index_count - collapsed);
    EXPECT_EQ(n.otherlines, 0);
}

TEST_F(ViewerScene, FlushMeshOfNoTrianglesDrawsNothing)
{
    // 64 floats would hold two triangles, enough for a stray one to show up as a count above 0.
    static std::vector<GLfloat> feedback(64);
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D_COLOR, feedback.data());
    glRenderMode(GL_FEEDBACK);
    flush_mesh(glass_vertices, glass_indices, 0);
    flush_mesh(glass_vertices, glass_indices, -1);
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);
    // A negative count handed on to a GL draw call would raise GL_INVALID_VALUE, so the absence of
    // an error shows that -1 is stopped earlier.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
