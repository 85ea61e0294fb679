// Tests on the program's GL context in a hidden window: every test starts from the
// start-up settings, the zeroed population and the start-up GL state.
#pragma once

#include <gtest/gtest.h>

#include "engine/run.h"

#include <string>

#include "viewer/opengl.h"

class ViewerGL : public ::testing::Test {
protected:
    run r;
    void SetUp() override;
};

// The frame's steps up to the scene: white clear, light 1, instructions, panels, diagram.
void drawoverlay(run& r);

// Sends each character of keys to the key handler as a key-down message.
void presskeys(run& r, const std::string& keys);
