// libpng writes through a callback into a growing buffer; its errors jump back here
// through setjmp, as libpng's C interface requires.
#include "viewer/pngimage.h"

#include <png.h>

#include <csetjmp>

namespace {

// The io pointer is the address of encodepng's out, set by png_set_write_fn, so each piece libpng
// hands over lands behind the one before it.
void append(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Nothing is left to flush, since append has already stored the bytes.
void flush(png_structp) {}

}  // namespace

std::string encodepng(const std::vector<unsigned char>& rgb, int width, int height)
{
    std::string out;
    // These are pointers into rgb, not copies, so rgb must hold width * height * 3 bytes. At width
    // 4, row 2 starts at byte 24.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // Armed before the calls below because their errors jump here; whatever out already holds is
    // dropped for an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append, flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
