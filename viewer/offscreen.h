// A GL context without a window or a display: the program's frame drawn into an
// offscreen buffer of a chosen size, for pictures made where no screen is.
#pragma once

#include <string>

// Creates a legacy (compatibility) GL context with an RGBA buffer of 8 bits per channel
// and a 24-bit depth and 8-bit stencil buffer, the format the window gets from Mesa under
// X, width by height pixels, and makes it current. False with why saying what failed.
bool openoffscreen(int width, int height, std::string& why);

// Releases the context and the buffer; harmless when none is open.
void closeoffscreen();
