// The font backend for systems with fontconfig and FreeType: finds a monospaced face,
// renders codes 0 to 254 as 1-bit bitmaps and hands them to the glyph store.
#include "viewer/glyphs.h"
#include "viewer/text.h"

#include "viewer/opengl.h"
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct fontfile {
    std::string path;
    int index = 0;
};

template <typename T, void (*release)(T*)>
struct releaser {
    void operator()(T* p) const { release(p); }
};
using configptr = std::unique_ptr<FcConfig, releaser<FcConfig, FcConfigDestroy>>;
using patternptr = std::unique_ptr<FcPattern, releaser<FcPattern, FcPatternDestroy>>;

// The requested face first, then the monospaced face the project installs, then whatever
// the system calls monospace; only a monospaced match will do, since the panels' values
// line up by character columns.
fontfile findmonospaced(const char* face, int height)
{
    configptr config(FcInitLoadConfigAndFonts());
    if (!config)
        return {};
    patternptr pattern(FcPatternCreate());
    for (const char* family : {face, "DejaVu Sans Mono", "monospace"})
        if (family)
            FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, height);
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result;
    patternptr match(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* path = nullptr;
    int spacing = 0;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch ||
        FcPatternGetInteger(match.get(), FC_SPACING, 0, &spacing) != FcResultMatch || spacing != FC_MONO)
        return {};
    fontfile file{reinterpret_cast<const char*>(path), 0};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &file.index);
    return file;
}

// Codes 128 to 159 of the Windows western character set; the rest match Unicode.
constexpr unsigned short windows1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

unsigned long unicodeofcode(int code)
{
    return code >= 128 && code < 160 ? windows1252[code - 128] : static_cast<unsigned long>(code);
}

// FreeType's rows run top-down with a pitch of its own choosing; GL wants them bottom-up
// at its unpack alignment, so the rows are copied one by one.
glyphbitmap togl(const FT_GlyphSlot slot)
{
    const FT_Bitmap& bitmap = slot->bitmap;
    glyphbitmap glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.xorig = static_cast<float>(-slot->bitmap_left);
    glyph.yorig = static_cast<float>(glyph.height - slot->bitmap_top);
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    const int stride = glyphrowbytes(glyph.width);
    const int used = (glyph.width + 7) / 8;
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    glyph.rows.assign(static_cast<std::size_t>(stride) * glyph.height, 0);
    for (int down = 0; down < glyph.height; ++down) {
        const int stored = bitmap.pitch < 0 ? glyph.height - 1 - down : down;
        std::memcpy(&glyph.rows[static_cast<std::size_t>(glyph.height - 1 - down) * stride],
                    bitmap.buffer + static_cast<std::size_t>(stored) * pitch, used);
    }
    return glyph;
}

void buildglyphs(FT_Face face, unsigned int base)
{
    for (int code = 0; code <= 254; ++code) {
        const FT_UInt index = FT_Get_Char_Index(face, unicodeofcode(code));
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0 ||
            face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
            continue;
        storeglyph(base, code, togl(face->glyph));
    }
}

}  // namespace

int CreateOpenGLFont(const char* face, int height)
{
    const unsigned int base = glGenLists(256);
    const fontfile file = findmonospaced(face, height);
    if (file.path.empty()) {
        std::fprintf(stderr, "formwright: no monospaced font found through fontconfig; text is not shown\n");
        return static_cast<int>(base);
    }
    FT_Library library = nullptr;
    FT_Face ftface = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.path.c_str(), file.index, &ftface) != 0 ||
        FT_Set_Pixel_Sizes(ftface, 0, static_cast<FT_UInt>(height)) != 0) {
        std::fprintf(stderr, "formwright: cannot load the font %s; text is not shown\n", file.path.c_str());
    } else {
        buildglyphs(ftface, base);
    }
    if (ftface)
        FT_Done_Face(ftface);
    if (library)
        FT_Done_FreeType(library);
    return static_cast<int>(base);
}
