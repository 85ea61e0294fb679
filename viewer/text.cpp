// Bitmap text at pixel positions: the raster position is placed through a zero-size
// viewport, and each character is drawn from the glyph its display list holds.
#include "viewer/text.h"

#include "viewer/glyphs.h"
#include "viewer/screen.h"

#include "viewer/opengl.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

unsigned int g_FontListID = 0;
void (*g_TextObserver)(int x, int y, const char* text) = nullptr;

namespace {

std::array<glyphbitmap, 256> glyphs;
bool glyphscached = false;

void drawglyph(const glyphbitmap& glyph)
{
    glBitmap(glyph.width, glyph.height, glyph.xorig, glyph.yorig, glyph.advance, 0,
             glyph.rows.empty() ? nullptr : glyph.rows.data());
}

// Executing a list costs several times a direct glBitmap call on software renderers,
// for the same pixels, so the cached copies are drawn whenever the backend left them.
void drawcharacters(const char* text)
{
    const std::size_t count = std::strlen(text);
    if (!glyphscached) {
        glPushAttrib(GL_LIST_BIT);
        glListBase(g_FontListID);
        glCallLists(static_cast<GLsizei>(count), GL_UNSIGNED_BYTE, text);
        glPopAttrib();
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const glyphbitmap& glyph = glyphs[static_cast<unsigned char>(text[i])];
        if (glyph.advance != 0 || !glyph.rows.empty())
            drawglyph(glyph);
    }
}

}  // namespace

void storeglyph(unsigned int base, int code, glyphbitmap glyph)
{
    glNewList(base + code, GL_COMPILE);
    drawglyph(glyph);
    glEndList();
    glyphs[code] = std::move(glyph);
    glyphscached = true;
}

void clearglyphs()
{
    glyphs = {};
    glyphscached = false;
}

void PositionText(int x, int y)
{
    glPushAttrib(GL_TRANSFORM_BIT | GL_VIEWPORT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // With both matrices at identity the origin lands on the viewport's corner, which is
    // the target pixel: GL row screen.bottom - y - 33 is row y + 32 from the top.
    glViewport(x - 1, screen.bottom - y - 33, 0, 0);
    glRasterPos4f(0, 0, 0, 1);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

void glDrawText(int x, int y, const char* fmt, ...)
{
    if (!fmt)
        return;
    char text[256];
    va_list arguments;
    va_start(arguments, fmt);
    // Bounded: a longer text is cut at 255 characters instead of running past the buffer.
    if (std::vsnprintf(text, sizeof text, fmt, arguments) < 0)
        text[0] = '\0';
    va_end(arguments);
    if (g_TextObserver)
        g_TextObserver(x, y, text);
    PositionText(x, y);
    drawcharacters(text);
}

void DestroyFont()
{
    glDeleteLists(g_FontListID, 256);
    clearglyphs();
}
