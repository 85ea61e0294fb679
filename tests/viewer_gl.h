// A hidden window with the program's GL context, opened once per test program, and a
// return to the start-up state before every test.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>

#include "engine/fitness.h"
#include "engine/generation.h"
#include "geometry/settings.h"
#include "geometry/shapes.h"
#include "viewer/glcontext.h"
#include "viewer/platform.h"
#include "viewer/screen.h"

class ViewerGL : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!readdesktop(screen) || !openwindow(screen, false)) {
            std::fprintf(stderr, "no GL window: %s\n", platformerror());
            std::abort();
        }
        EnableOpenGL();
    }

    static void TearDownTestSuite()
    {
        DisableOpenGL();
        closewindow();
    }

    void SetUp() override
    {
        resetsettings();
        resetengine();
        initnormals();
        setevalthreads(1);
        setupglstate();
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        windowmessage leftover;
        while (peekmessage(leftover)) {
        }
    }
};
