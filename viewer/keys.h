// The window procedure: every key-down message carries one command, applied at once.
#pragma once

#include "viewer/platform.h"

// Handles one message the loop dispatches; returns 0 for everything it handles itself.
int WndProc(const windowmessage& message);
