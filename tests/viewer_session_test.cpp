// A session saved and loaded reopens as it was left: the polygon mode of key I and the
// lighting of keys K and L come back with the population file, and a file written before
// the lighting was kept loads lit, as every session used to open.
#include "viewer/opengl.h"

#include <string>

#include "engine/restart.h"
#include "formats/populationfile.h"
#include "geometry/settings.h"
#include "tests/viewer_gl.h"
#include "viewer/glcontext.h"

namespace {

using ViewerSession = ViewerGL;

struct viewstate {
    GLint polygonmode;
    bool lit, light0, light1;
};

viewstate glview()
{
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    return {modes[0], glIsEnabled(GL_LIGHTING) == GL_TRUE, glIsEnabled(GL_LIGHT0) == GL_TRUE,
            glIsEnabled(GL_LIGHT1) == GL_TRUE};
}

// The text loaded into a fresh start, and its view applied as the window's context is
// prepared.
void reopen(run& r, const std::string& text)
{
    restart(r, 1);
    setupglstate();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    savedrun loaded;
    std::string why;
    ASSERT_TRUE(parsepopulation(text, loaded, why)) << why;
    applypopulation(loaded, r);
    applyviewsettings(r.settings);
}

TEST_F(ViewerSession, PolygonModeAndLightingComeBackWithTheFile)
{
    struct viewcase {
        const char* keys;
        GLint polygonmode;
        bool lit;
    };
    const viewcase cases[] = {
        {"", GL_FILL, true},      {"I", GL_POINT, true}, {"II", GL_FILL, true},
        {"IIIL", GL_LINE, false}, {"LK", GL_FILL, true}, {"IIIIL", GL_POINT, false},
    };
    for (const viewcase& c : cases) {
        restart(r, 1);
        setupglstate();
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        presskeys(r, c.keys);
        const viewstate left = glview();
        reopen(r, populationtext(r, 1));
        const viewstate reopened = glview();
        EXPECT_EQ(left.polygonmode, c.polygonmode) << "keys '" << c.keys << "'";
        EXPECT_EQ(reopened.polygonmode, c.polygonmode) << "keys '" << c.keys << "'";
        EXPECT_EQ(reopened.lit, c.lit) << "keys '" << c.keys << "'";
        EXPECT_EQ(reopened.light0, c.lit) << "keys '" << c.keys << "'";
        EXPECT_EQ(reopened.light1, c.lit) << "keys '" << c.keys << "'";
        EXPECT_EQ(r.settings.lighting, c.lit) << "keys '" << c.keys << "'";
    }
}

TEST_F(ViewerSession, AFileWithoutTheLightingLoadsLit)
{
    presskeys(r, "IIIL");
    std::string text = populationtext(r, 1);
    const std::string field = "\"lighting\":false,";
    const auto at = text.find(field);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
    text.erase(at, field.size());
    // An older file holds no checksum either; the writer puts it first.
    text = "{" + text.substr(text.find("\",") + 2);
    reopen(r, text);
    const viewstate reopened = glview();
    EXPECT_TRUE(r.settings.lighting);
    EXPECT_TRUE(reopened.lit);
    EXPECT_EQ(reopened.polygonmode, GL_LINE) << "the polygon mode comes from rendermode, as old files hold it";
}

}  // namespace
