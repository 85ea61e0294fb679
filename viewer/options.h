// The window program's command line: what it was asked to do, read and checked before
// any window opens. An option is a field here and one declaration in options.cpp, which
// also gives its line in --help.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "commandline/commandresult.h"

struct vieweroptions {
    bool windowed = false;              // an ordinary window instead of the full screen
    int width = 1024, height = 768;     // the ordinary window's drawing area
    int generationsperframe = 1;        // while evolution runs
    std::optional<std::uint32_t> seed;  // unset: the clock, or a loaded run's random state
    std::string load, saveonexit;       // population files; empty: not asked for
    std::string snapshot;               // a PNG to draw one frame into, with no window; empty: none
    // The snapshot's size: a common desktop's, and the test servers' screen.
    int snapshotwidth = 1024, snapshotheight = 768;
};

// Fills options from the arguments; on bad, message is one line naming what is wrong.
commandresult parsecommandline(int argc, const char* const* argv, vieweroptions& options, std::string& message);

void printhelp(std::FILE* out);
void printversion(std::FILE* out);
