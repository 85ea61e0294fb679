// The offscreen context on EGL's surfaceless platform (Mesa): no X display, no window
// system at all, and a pixel buffer as the drawing surface. The GL calls go through the
// same dispatch library as the window's, so no second copy of GL is linked.
#include "viewer/offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Opens one offscreen context in steps: display, configuration, context, buffer, then making them
// current. The three handles here are the only state, and openoffscreen stores each as soon as it
// has it, so a failure at any step can call closeoffscreen to release just what was reached. A
// second open would overwrite the handles, so closeoffscreen has to come between two opens.
EGLDisplay display = EGL_NO_DISPLAY;
EGLContext context = EGL_NO_CONTEXT;
EGLSurface surface = EGL_NO_SURFACE;

// EGL says why a call failed only through its last error code.
bool fail(std::string& why, const char* what)
{
    char code[16];
    // The code is read before closeoffscreen runs, because each EGL call replaces the last error.
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    why = std::string(what) + " (EGL error " + code + ")";
    closeoffscreen();
    return false;
}

// Matches whole names in a space-separated list: a name that is merely the start of a longer one
// is passed over, and the search goes on behind it. A null list holds nothing.
bool hasextension(const char* list, const char* name)
{
    if (!list)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + length, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

EGLDisplay surfacelessdisplay()
{
    // Asked without a display, EGL lists its client extensions, or returns null where it has no
    // such list; hasextension takes that as a no.
    if (!hasextension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
        return EGL_NO_DISPLAY;
    const auto getdisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    return getdisplay ? getdisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
}

EGLint attribute(EGLConfig config, EGLint name)
{
    // Stays 0 when the query fails, which equals none of the sizes chooseconfig looks for.
    EGLint value = 0;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

// eglChooseConfig sorts deeper colour first, so the exact format is picked from its list.
bool chooseconfig(EGLConfig& chosen)
{
    // The sizes given here are minimums: a configuration with 16 bits of red passes this list and
    // is turned down by the exact comparison below.
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_ALPHA_SIZE,
                             8,
                             EGL_DEPTH_SIZE,
                             24,
                             EGL_STENCIL_SIZE,
                             8,
                             EGL_NONE};
    EGLint count = 0;
    // With no array to fill, the call just counts the matches, which sizes the vector for the
    // second call.
    if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count == 0)
        return false;
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    eglChooseConfig(display, wanted, configs.data(), count, &count);
    for (EGLConfig config : configs)
        if (attribute(config, EGL_RED_SIZE) == 8 && attribute(config, EGL_GREEN_SIZE) == 8 &&
            attribute(config, EGL_BLUE_SIZE) == 8 && attribute(config, EGL_ALPHA_SIZE) == 8 &&
            attribute(config, EGL_DEPTH_SIZE) == 24 && attribute(config, EGL_STENCIL_SIZE) == 8) {
            chosen = config;
            return true;
        }
    return false;
}

}  // namespace

bool openoffscreen(int width, int height, std::string& why)
{
    display = surfacelessdisplay();
    if (display == EGL_NO_DISPLAY)
        return fail(why, "EGL has no surfaceless platform (Mesa's libegl-mesa0)");
    if (!eglInitialize(display, nullptr, nullptr))
        return fail(why, "cannot start EGL on the surfaceless platform");
    EGLConfig config;
    if (!chooseconfig(config))
        return fail(why, "EGL offers no offscreen buffer with 8-bit RGBA and a 24-bit depth buffer for OpenGL");
    if (width > attribute(config, EGL_MAX_PBUFFER_WIDTH) || height > attribute(config, EGL_MAX_PBUFFER_HEIGHT)) {
        // Built by hand rather than through fail, since no EGL call went wrong and an error code
        // would mislead. The text must be complete before closeoffscreen, as attribute still needs
        // the display.
        why = "the size " + std::to_string(width) + "x" + std::to_string(height) + " is larger than the " +
              std::to_string(attribute(config, EGL_MAX_PBUFFER_WIDTH)) + "x" +
              std::to_string(attribute(config, EGL_MAX_PBUFFER_HEIGHT)) + " an offscreen buffer can have here";
        closeoffscreen();
        return false;
    }
    // Has to come before eglCreateContext, which makes a context for the API bound at that moment;
    // EGL's default is OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API))
        return fail(why, "EGL cannot serve OpenGL");
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT)
        return fail(why, "cannot get an OpenGL context from EGL");
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, size);
    if (surface == EGL_NO_SURFACE)
        return fail(why, "cannot create an offscreen buffer of that size");
    if (!eglMakeCurrent(display, surface, surface, context))
        return fail(why, "cannot make the offscreen context current");
    return true;
}

void closeoffscreen()
{
    if (display == EGL_NO_DISPLAY)
        return;
    // The context is let go first, since EGL puts off destroying a context or surface that is
    // still current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface != EGL_NO_SURFACE)
        eglDestroySurface(display, surface);
    if (context != EGL_NO_CONTEXT)
        eglDestroyContext(display, context);
    eglTerminate(display);
    eglReleaseThread();
    // Resetting the handles makes a second call return at once and lets openoffscreen start
    // afresh.
    display = EGL_NO_DISPLAY;
    context = EGL_NO_CONTEXT;
    surface = EGL_NO_SURFACE;
}
