// The font backend for the page, which has no font library: the glyphs come from the
// table made at build time and go to the glyph store as any backend's do.
#include "viewer/glyphs.h"
#include "viewer/glyphtable.h"
#include "viewer/text.h"

#include "viewer/opengl.h"

#include <cstdio>

int CreateOpenGLFont(const char*, int height)
{
    const unsigned int base = glGenLists(256);
    if (height != glyphtableheight)
        std::fprintf(stderr, "formwright: the glyph table is %d pixels high, not %d\n", glyphtableheight, height);
    for (int i = 0; i < glyphtablecount; ++i) {
        const tableglyph& t = glyphtable[i];
        glyphbitmap glyph;
        glyph.width = t.width;
        glyph.height = t.height;
        glyph.xorig = t.xorig;
        glyph.yorig = t.yorig;
        glyph.advance = t.advance;
        glyph.rows.assign(t.rows, t.rows + glyphrowbytes(t.width) * t.height);
        storeglyph(base, t.code, glyph);
    }
    return static_cast<int>(base);
}
