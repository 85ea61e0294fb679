// The window program's command line: what it was asked to do, read and checked before
// any window opens. An option is a field here and one declaration in options.cpp, which
// also gives its line in --help.
#pragma once

#include <cstdio>
#include <string>

struct vieweroptions {
    bool windowed = false;           // an ordinary window instead of the full screen
    int width = 1024, height = 768;  // the ordinary window's drawing area
    int generationsperframe = 1;     // while evolution runs
};

enum class commandresult { run, help, version, bad };

// Fills options from the arguments; on bad, message is one line naming what is wrong.
commandresult parsecommandline(int argc, const char* const* argv, vieweroptions& options, std::string& message);

void printhelp(std::FILE* out);
void printversion(std::FILE* out);
