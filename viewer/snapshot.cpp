// The snapshot: an offscreen context of the asked size stands in for the window, screen
// takes its size as the desktop rectangle would, and the frame is read back after drawing.
#include "viewer/snapshot.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "storage/wholefile.h"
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

}  // namespace

bool writesnapshot(run& r, const snapshotrequest& request, std::string& message)
{
    std::string why;
    if (!openoffscreen(request.width, request.height, why)) {
        message = "--snapshot: " + why;
        return false;
    }
    screen = {0, 0, request.width, request.height};
    preparecontext();
    applyviewsettings(r.settings);
    renderframe(r);
    const std::vector<unsigned char> pixels = readframe(request.width, request.height);
    DestroyFont();
    closeoffscreen();
    const std::string png = encodepng(pixels, request.width, request.height);
    if (png.empty()) {
        message = "--snapshot: the PNG encoder failed";
        return false;
    }
    std::string notice;
    if (!writewhole(request.path, png, filemode::binary, why, notice)) {
        message = "--snapshot: " + why;
        return false;
    }
    if (!notice.empty())
        std::fprintf(stderr, "formwright: --snapshot: %s\n", notice.c_str());
    return true;
}
