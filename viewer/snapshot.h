// One frame of the window program drawn without a window into a PNG file: the scene,
// panels and diagram as the window would show the present state at the asked size.
#pragma once

#include <string>

// Without --size the picture is 1024x768, a common desktop and the test servers' screen.
struct snapshotrequest {
    std::string path;
    int width = 1024;
    int height = 768;
};

// Reads a size written WxH, each side 1 to 16384 pixels. False with message naming --size.
bool readsnapshotsize(const std::string& text, int& width, int& height, std::string& message);

// Whether the picture's file could be written, checked before any drawing.
bool checksnapshotpath(const std::string& path, std::string& message);

// Draws one frame of the present settings and population at the request's size, with the
// frame code of the window, and writes it as PNG, whole or not at all. False with one
// line saying what failed.
bool writesnapshot(const snapshotrequest& request, std::string& message);
