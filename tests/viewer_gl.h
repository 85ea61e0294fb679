// Tests on the program's GL context in a hidden window, and a return to the start-up
// state before every test.
#pragma once

#include <gtest/gtest.h>

#include "viewer/opengl.h"

#include "engine/fitness.h"
#include "engine/generation.h"
#include "geometry/settings.h"
#include "geometry/shapes.h"
#include "viewer/glcontext.h"
#include "viewer/platform.h"
#include "viewer/screen.h"

class ViewerGL : public ::testing::Test {
protected:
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
