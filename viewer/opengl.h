// The GL 1.1 header for every file that calls GL: on Windows, GL/gl.h needs the calling
// conventions and export macros windows.h defines, so that comes first there.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
