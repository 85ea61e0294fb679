// PNG encoding of a picture held in memory, so that the file is written in one piece.
#pragma once

#include <string>
#include <vector>

// The PNG file of an 8-bit RGB picture whose rows run top to bottom, three bytes a pixel.
// Empty if the encoder failed.
std::string encodepng(const std::vector<unsigned char>& rgb, int width, int height);
