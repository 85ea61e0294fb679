// WxH read by one rule, so every option that takes a size accepts the same texts.
#include "commandline/pixelsize.h"

#include <charconv>

static bool readside(const char* first, const char* last, int& side)
{
    const auto [stop, error] = std::from_chars(first, last, side);
    return first != last && stop == last && error == std::errc() && side >= minpixelside && side <= maxpixelside;
}

bool readpixelsize(const std::string& text, pixelsize& size)
{
    const auto x = text.find_first_of("xX");
    pixelsize read;
    if (x == std::string::npos || !readside(text.data(), text.data() + x, read.width) ||
        !readside(text.data() + x + 1, text.data() + text.size(), read.height))
        return false;
    size = read;
    return true;
}

std::string pixelsizetext(pixelsize size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}
