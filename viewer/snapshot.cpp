// The snapshot: an offscreen context of the asked size stands in for the window, screen
// takes its size as the desktop rectangle would, and the frame is read back after drawing.
#include "viewer/snapshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "viewer/frame.h"
#include "viewer/glcontext.h"
#include "viewer/offscreen.h"
#include "viewer/opengl.h"
#include "viewer/pngimage.h"
#include "viewer/screen.h"
#include "viewer/text.h"

namespace {

// GL's rows run bottom to top, a PNG's top to bottom.
std::vector<unsigned char> readframe(int width, int height)
{
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> bottomup(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomup.data());
    std::vector<unsigned char> topdown(bottomup.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&topdown[static_cast<std::size_t>(y) * row],
                    &bottomup[static_cast<std::size_t>(height - 1 - y) * row], row);
    return topdown;
}

// Written beside the target and renamed over it, so the file is whole or untouched.
bool writewhole(const std::string& path, const std::vector<unsigned char>& bytes, std::string& message)
{
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        message = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::error_code error;
    if (std::fclose(file) != 0 || !written ||
        (std::filesystem::rename(temporary, path, error), static_cast<bool>(error))) {
        std::remove(temporary.c_str());
        message = "could not write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace

bool writesnapshot(const snapshotrequest& request, std::string& message)
{
    std::string why;
    if (!openoffscreen(request.width, request.height, why)) {
        message = "--snapshot: " + why;
        return false;
    }
    screen = {0, 0, request.width, request.height};
    preparecontext();
    renderframe();
    const std::vector<unsigned char> pixels = readframe(request.width, request.height);
    DestroyFont();
    closeoffscreen();
    const std::vector<unsigned char> png = encodepng(pixels, request.width, request.height);
    if (png.empty()) {
        message = "--snapshot: the PNG encoder failed";
        return false;
    }
    if (!writewhole(request.path, png, why)) {
        message = "--snapshot: " + why;
        return false;
    }
    return true;
}
