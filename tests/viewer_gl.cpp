// One hidden window with the program's GL context for the whole test program. It is not
// reopened per suite: an X server resets when its last client leaves, and turns away a
// client that arrives during the reset.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "viewer/glcontext.h"
#include "viewer/platform.h"
#include "viewer/screen.h"

namespace {

class GLWindow : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!readdesktop(screen) || !openwindow(screen, false)) {
            std::fprintf(stderr, "no GL window: %s\n", platformerror());
            std::exit(1);
        }
        EnableOpenGL();
    }

    void TearDown() override
    {
        DisableOpenGL();
        closewindow();
    }
};

const ::testing::Environment* const window = ::testing::AddGlobalTestEnvironment(new GLWindow);

}  // namespace
