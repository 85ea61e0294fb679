// The window procedure: every key-down message carries one command, applied at once.
#pragma once

#include "engine/run.h"
#include "formats/historyrows.h"
#include "viewer/platform.h"

// Handles one message the loop dispatches for the window's run, and for its history
// series when the session keeps one (series not null); returns 0 for everything it
// handles itself.
int WndProc(run& r, const windowmessage& message, historyseries* series = nullptr);
