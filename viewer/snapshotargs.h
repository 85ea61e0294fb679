// The window program's command line as far as the snapshot needs it: --snapshot FILE,
// --size WxH and --load FILE. Any other argument is refused.
#pragma once

#include <string>

#include "viewer/snapshot.h"

struct snapshotargs {
    bool wanted = false;  // --snapshot given
    snapshotrequest request;
    std::string load;  // a population file to draw, or empty for the start-up state
};

// False with one line naming the argument at fault.
bool parsesnapshotargs(int argc, const char* const* argv, snapshotargs& args, std::string& message);

// Reads a size written WxH, each side 1 to 16384 pixels. False with message naming --size.
bool readsnapshotsize(const std::string& text, int& width, int& height, std::string& message);

// Whether the picture's file could be written, checked before any drawing.
bool checksnapshotpath(const std::string& path, std::string& message);
