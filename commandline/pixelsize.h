// A size in pixels written WxH, as the window, the snapshot and the plot take it.
#pragma once

#include <string>

// Each side from 100 (room for a title, axes or a panel) to 16384 (the largest drawing
// area GL implementations commonly give).
constexpr int minpixelside = 100;
constexpr int maxpixelside = 16384;

struct pixelsize {
    int width = 0, height = 0;
};

// WxH with both sides whole numbers in range; the x may be upper-case. False leaves size as it was.
bool readpixelsize(const std::string& text, pixelsize& size);

// "1024x768".
std::string pixelsizetext(pixelsize size);
