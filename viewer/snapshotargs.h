// The window program's command line as far as the snapshot needs it: --snapshot FILE and
// --size WxH. Any other argument is refused.
#pragma once

#include <string>

#include "viewer/snapshot.h"

struct snapshotargs {
    bool wanted = false;  // --snapshot given
    snapshotrequest request;
};

// False with one line naming the argument at fault.
bool parsesnapshotargs(int argc, const char* const* argv, snapshotargs& args, std::string& message);
