// The glyph store between a font backend and the text routines: each glyph a backend
// renders becomes its code's display list and a cached copy drawn with direct glBitmap.
#pragma once

#include <vector>

// One 1-bit glyph in GL's bitmap layout: bottom row first, most significant bit leftmost,
// each row padded to 4 bytes (GL's default unpack alignment, which the program never changes).
struct glyphbitmap {
    int width = 0;
    int height = 0;
    float xorig = 0;  // the pen position, measured from the bitmap's lower-left corner
    float yorig = 0;
    float advance = 0;  // pixels the raster position moves right after the glyph
    std::vector<unsigned char> rows;
};

// Bytes per row of a glyph width pixels wide, padded as GL reads it.
constexpr int glyphrowbytes(int width)
{
    return (width + 31) / 32 * 4;
}

// Compiles glyph into list base + code and caches it for glDrawText.
void storeglyph(unsigned int base, int code, glyphbitmap glyph);

// Drops every cached glyph; text drawn afterwards falls back to the display lists.
void clearglyphs();
