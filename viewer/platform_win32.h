// The Win32 pieces the window layer shares with the WGL font: the window's device
// context, into which the font is selected while the program runs.
#pragma once

#include <windows.h>

// The window's device context from window creation to closewindow.
extern HDC g_hDC;

// Selects the font that was selected before CreateOpenGLFont back into g_hDC and deletes
// the font it made; nothing when there is none. Called as the GL context is released.
void releasefontobject();
