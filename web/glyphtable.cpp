// formwright-glyphtable: runs the desktop's FreeType font backend without GL and writes
// the glyphs it renders as a C++ table (viewer/glyphtable.h) on standard output, so the
// page shows the very bitmaps the window does, of the same face and size.
#include <cstdio>
#include <map>

#include "viewer/glyphs.h"
#include "viewer/opengl.h"
#include "viewer/text.h"

namespace {

std::map<int, glyphbitmap>& rendered()
{
    static std::map<int, glyphbitmap> glyphs;
    return glyphs;
}

void writetable(int height)
{
    std::printf("// Made by formwright-glyphtable at build time; not to be edited.\n");
    std::printf("#include \"viewer/glyphtable.h\"\n\nnamespace {\n");
    for (const auto& [code, glyph] : rendered()) {
        std::printf("const unsigned char rows%d[] = {", code);
        for (unsigned char byte : glyph.rows)
            std::printf("%u,", byte);
        std::printf("0};\n");
    }
    std::printf("}  // namespace\n\nconst tableglyph glyphtable[] = {\n");
    for (const auto& [code, glyph] : rendered())
        std::printf("    {%d, %d, %d, %.9g, %.9g, %.9g, rows%d},\n", code, glyph.width, glyph.height,
                    static_cast<double>(glyph.xorig), static_cast<double>(glyph.yorig),
                    static_cast<double>(glyph.advance), code);
    std::printf("};\nconst int glyphtablecount = %zu;\nconst int glyphtableheight = %d;\n", rendered().size(), height);
}

}  // namespace

// The backend's two calls into GL, taken here: list numbers are not used, and each glyph
// is kept for the table.
extern "C" GLuint glGenLists(GLsizei)
{
    return 0;
}

void storeglyph(unsigned int, int code, glyphbitmap glyph)
{
    rendered()[code] = glyph;
}

int main()
{
    CreateOpenGLFont(textface, textheight);
    if (rendered().empty())
        return 1;
    writetable(textheight);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
