// The GLFW side of the windowing layer that tests reach: how a GLFW key event becomes a
// window message.
#pragma once

#include "viewer/platform.h"

// The message for a GLFW key press or repeat with the given modifier bits; name is the
// character the key types in the active layout, as glfwGetKeyName gives it, or null.
windowmessage keymessage(int key, int mods, const char* name = nullptr);
