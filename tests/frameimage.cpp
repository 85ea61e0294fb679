// Reading the back buffer and probing its pixels.
#include "tests/frameimage.h"

#include <cstddef>

#include "viewer/opengl.h"
#include "viewer/screen.h"

// Column and row must lie inside the image; they are not checked here. Rows are stored bottom
// first, so in an image 480 high, row 0 is read from stored row 479.
colour frameimage::at(int column, int row) const
{
    const std::size_t i = (static_cast<std::size_t>(height - 1 - row) * width + column) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool frameimage::black(int column, int row) const
{
    return isblack(at(column, row));
}
bool frameimage::white(int column, int row) const
{
    return iswhite(at(column, row));
}

// Scans upward from the bottom, so the first non-white pixel settles the answer. An area with
// bottom above top also gives -1.
int frameimage::lowestink(box area) const
{
    for (int row = area.bottom; row >= area.top; --row)
        for (int column = area.left; column <= area.right; ++column)
            if (!white(column, row))
                return row;
    return -1;
}

int frameimage::highestink(box area) const
{
    for (int row = area.top; row <= area.bottom; ++row)
        for (int column = area.left; column <= area.right; ++column)
            if (!white(column, row))
                return row;
    return -1;
}

// Columns form the outer loop here, so the first hit is the leftmost whatever its row.
int frameimage::leftmostink(box area) const
{
    for (int column = area.left; column <= area.right; ++column)
        for (int row = area.top; row <= area.bottom; ++row)
            if (!white(column, row))
                return column;
    return -1;
}

int frameimage::rightmostink(box area) const
{
    for (int column = area.right; column >= area.left; --column)
        for (int row = area.top; row <= area.bottom; ++row)
            if (!white(column, row))
                return column;
    return -1;
}

// Call it before the buffers are swapped, as a swap leaves the back buffer's contents undefined.
frameimage readframe()
{
    frameimage image;
    image.width = screen.right;
    image.height = screen.bottom;
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    // Rows must be packed without padding. At the default alignment of 4, a row 10 pixels wide
    // would take 32 bytes instead of 30, which would skew at() and write past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    // Puts back GL's default for later reads.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return image;
}
