// The font backend for Windows: GDI's font of the asked face and cell height, selected
// into the window's device context, turned into the glyph lists by WGL.
#include "viewer/platform_win32.h"
#include "viewer/text.h"

#include "viewer/opengl.h"

#include <cstdio>

HGDIOBJ hOldFont = nullptr;

namespace {

constexpr int glyphcount = 255;  // codes 0 to 254; the list of code 255 stays empty
HFONT font = nullptr;

void clearglerrors()
{
    while (glGetError() != GL_NO_ERROR) {
    }
}

// How far the list of code moves the raster position to the right.
float listadvance(unsigned int base, int code)
{
    PositionText(0, 0);
    GLfloat before[4];
    GLfloat after[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, before);
    glCallList(base + code);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
    return after[0] - before[0];
}

// Some WGL implementations cannot compile a glyph without pixels, such as the space, into
// its list: they leave GL_OUT_OF_MEMORY set and the list without the glyph's advance. Only
// a blank glyph whose list moves the raster position otherwise than GDI says is rebuilt,
// as one blank pixel with GDI's advance; the error the call left is cleared.
void repairblankglyphs(unsigned int base)
{
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    const GLubyte blank[4] = {};
    for (int code = 0; code < glyphcount; ++code) {
        GLYPHMETRICS metrics;
        if (GetGlyphOutlineA(g_hDC, static_cast<UINT>(code), GGO_BITMAP, &metrics, 0, nullptr, &identity) != 0)
            continue;
        const float advance = static_cast<float>(metrics.gmCellIncX);
        if (listadvance(base, code) == advance)
            continue;
        glNewList(base + code, GL_COMPILE);
        glBitmap(1, 1, 0, 0, advance, 0, blank);
        glEndList();
    }
    clearglerrors();
}

}  // namespace

int CreateOpenGLFont(const char* face, int height)
{
    const unsigned int base = glGenLists(256);
    font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    hOldFont = SelectObject(g_hDC, font);
    clearglerrors();
    if (!wglUseFontBitmapsA(g_hDC, 0, glyphcount, base)) {
        std::fprintf(stderr, "formwright: cannot build the glyphs of the font %s; text is not shown\n", face);
        clearglerrors();
        return static_cast<int>(base);
    }
    repairblankglyphs(base);
    return static_cast<int>(base);
}

void releasefontobject()
{
    if (!font)
        return;
    SelectObject(g_hDC, hOldFont);
    DeleteObject(font);
    font = nullptr;
    hOldFont = nullptr;
}
