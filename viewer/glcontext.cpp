// Start-up GL state and the moving light. Both light positions are given while the model-view
// matrix is the camera's translation, so they are fixed in the camera's space.
#include "viewer/glcontext.h"

#include "viewer/opengl.h"
#include <GL/glu.h>

#include <cmath>

#include "geometry/settings.h"
#include "viewer/platform.h"
#include "viewer/screen.h"
#include "viewer/text.h"

namespace {

// Sets the GL state in two layers: setupglstate makes the projection, camera, lights and switches,
// and preparecontext adds the font. Both act on whichever context is current, so EnableOpenGL
// makes the window's current first. The projection is derived from the shared screen rectangle,
// which followresize updates before calling setviewport again. Afterwards the settings drive the
// polygon mode and the light switches, and movelight overwrites the starting position of light 1.
struct light {
    GLenum name;
    GLfloat ambient[4], diffuse[4], specular[4], position[4];
};

// A position's fourth number divides the other three: light 0's (-5, 0, -25, 0.5) stands for the
// point (-10, 0, -50), which the camera's translation puts 70 units in front of the eye.
constexpr light lights[] = {
    {GL_LIGHT0,
     {0.2f, 0.2f, 0.15f, 0.8f},
     {0.9f, 0.9f, 0.9f, 1.0f},
     {1.0f, 1.0f, 1.0f, 0.0f},
     {-5.0f, 0.0f, -25.0f, 0.5f}},
    {GL_LIGHT1,
     {0.2f, 0.2f, 0.15f, 0.8f},
     {0.9f, 0.9f, 0.9f, 1.0f},
     {1.0f, 1.0f, 1.0f, 0.0f},
     {0.0f, 0.0f, -1.0f, 0.5f}},
};

void setuplights()
{
    for (const light& l : lights) {
        glLightfv(l.name, GL_AMBIENT, l.ambient);
        glLightfv(l.name, GL_DIFFUSE, l.diffuse);
        glLightfv(l.name, GL_POSITION, l.position);
        glLightfv(l.name, GL_SPECULAR, l.specular);
    }
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, 0.0f);
}

}  // namespace

void setviewport()
{
    glViewport(0, 0, screen.right, screen.bottom);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldofview, static_cast<double>(screen.right) / static_cast<double>(screen.bottom), 1.0, 256.0);
    // Model-view mode must be current on return: setupglstate loads the camera straight after this
    // call.
    glMatrixMode(GL_MODELVIEW);
}

void setupglstate()
{
    glEnable(GL_DEPTH_TEST);
    setviewport();
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, static_cast<GLfloat>(-cameradistance));
    setuplights();
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
    glFrontFace(GL_CCW);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
}

void EnableOpenGL()
{
    makecontextcurrent();
    preparecontext();
}

void preparecontext()
{
    setupglstate();
    g_FontListID = static_cast<unsigned int>(CreateOpenGLFont(textface, textheight));
}

void applyviewsettings(settingvalues& s)
{
    setpolygonmode(s.rendermode);
    setlights(s, s.lighting);
}

void setpolygonmode(int rendermode)
{
    constexpr GLenum modes[3] = {GL_LINE, GL_POINT, GL_FILL};
    // Needs rendermode of at least 1, as a negative remainder would index before the table. 1
    // would pick lines, hence its own case; 2 gives points, 3 fill, 4 lines.
    glPolygonMode(GL_FRONT_AND_BACK, rendermode == 1 ? GL_FILL : modes[(rendermode - 1) % 3]);
}

void setlights(settingvalues& s, bool on)
{
    s.lighting = on;
    constexpr GLenum switches[] = {GL_BLEND, GL_LIGHTING, GL_LIGHT0, GL_LIGHT1};
    for (GLenum cap : switches) {
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
    }
}

void followresize()
{
    const screenrect area = clientarea();
    // A minimized window has no drawing area; the projection needs one.
    if (area.right <= 0 || area.bottom <= 0)
        return;
    screen = area;
    setviewport();
}

void DisableOpenGL()
{
    // The font goes first, while the context that holds its display lists is still current.
    DestroyFont();
    releasecontext();
}

void movelight(double rotz)
{
    // 3.1415, not pi: the light's circle is a hair off the scene's own angle, as always.
    const double angle = (rotz - 90.0) * 3.1415 / 180.0;
    // The fourth number, 0.1, puts the light 250 units out: rotz = 90 gives angle 0 and (25, 0, 0,
    // 0.1), the point (250, 0, 0).
    const GLfloat position[4] = {static_cast<GLfloat>(std::cos(angle) * 25.0),
                                 static_cast<GLfloat>(std::sin(angle) * 25.0), 0.0f, 0.1f};
    glLightfv(GL_LIGHT1, GL_POSITION, position);
}
