// The back buffer read into memory, with rows counted from the top, and the probes the
// pixel tests ask of it.
#pragma once

#include <vector>

struct colour {
    int r, g, b;
};

// A box of pixels, columns left to right and rows from the top, both ends included.
struct box {
    int left, top, right, bottom;
};

struct frameimage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // GL's order: bottom row first

    colour at(int column, int row) const;
    bool black(int column, int row) const;
    bool white(int column, int row) const;
    // The lowest and highest row, leftmost and rightmost column holding a non-white pixel in
    // area; -1 when area is all white.
    int lowestink(box area) const;
    int highestink(box area) const;
    int leftmostink(box area) const;
    int rightmostink(box area) const;
    // How many pixels of area satisfy test.
    template <typename Test>
    int count(box area, Test test) const
    {
        int n = 0;
        for (int row = area.top; row <= area.bottom; ++row)
            for (int column = area.left; column <= area.right; ++column)
                n += test(at(column, row)) ? 1 : 0;
        return n;
    }
};

// The back buffer, where the overlay was just drawn.
frameimage readframe();

inline bool isblack(colour c)
{
    return c.r == 0 && c.g == 0 && c.b == 0;
}
inline bool iswhite(colour c)
{
    return c.r == 255 && c.g == 255 && c.b == 255;
}
inline bool isred(colour c)
{
    return c.r > 100 && c.g < 40 && c.b < 40;
}
inline bool isgreen(colour c)
{
    return c.g > 100 && c.r < 40 && c.b < 40;
}
inline bool isblue(colour c)
{
    return c.b > 100 && c.r < 40 && c.g < 40;
}
