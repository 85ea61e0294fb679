// The glyphs of the page's font as a table compiled in: made at build time by
// formwright-glyphtable from the face and size the desktop's FreeType backend renders.
#pragma once

struct tableglyph {
    int code;
    int width, height;
    float xorig, yorig, advance;
    const unsigned char* rows;  // in GL's bitmap layout, as glyphbitmap keeps them
};

extern const tableglyph glyphtable[];
extern const int glyphtablecount;
extern const int glyphtableheight;  // the pixel height the table was rendered at
