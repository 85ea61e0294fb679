// Bitmap text: one display list per character code, placed at pixel positions counted
// from the window's top-left corner.
#pragma once

// The first of the font's 256 display lists; the glyph of code c is list g_FontListID + c.
extern unsigned int g_FontListID;

// The face and pixel height the program's text is drawn in.
constexpr const char* textface = "Lucida Console";
constexpr int textheight = 11;

// Builds the glyph lists of codes 0 to 254 that a monospaced face of height pixels covers;
// the list of code 255 stays empty. Returns the first list. Without a monospaced face it
// says so in one line on stderr and leaves every list empty, so no text shows.
int CreateOpenGLFont(const char* face, int height);

// Sets the raster position to pixel (x, y), y counted down from the top; the baseline
// of text drawn there is row y + 32. Leaves matrices, matrix mode and viewport alone.
void PositionText(int x, int y);

// printf-style text at (x, y); a text longer than 255 characters is cut. A null fmt
// draws nothing.
void glDrawText(int x, int y, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// Deletes the 256 lists and the cached glyphs.
void DestroyFont();

// A seam for tests: when set, receives every formatted line glDrawText draws, with its
// position, before the glyphs are drawn.
extern void (*g_TextObserver)(int x, int y, const char* text);
