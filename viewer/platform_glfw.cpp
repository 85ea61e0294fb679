// The windowing layer on GLFW 3: the window and its legacy GL context, key and close
// events gathered into a fixed ring that the loop empties one message per turn, and the
// X connection's fatal errors turned into a forced end that keeps the work.
#include "viewer/platform_glfw.h"

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "storage/interrupt.h"

namespace {

// Far more than one poll of the event source delivers; a message beyond it is dropped
// rather than allocated, as nothing is allocated while the program runs.
constexpr int queuesize = 1024;

// Everything the layer keeps between calls; closewindow returns it to this start state.
struct glfwstate {
    GLFWwindow* window = nullptr;
    int lasterrorcode = 0;
    char lasterror[512] = "";
    char reason[640] = "";
    std::array<windowmessage, queuesize> queue{};
    int queuehead = 0;
    int queuecount = 0;
    bool quitposted = false;
    int quitcode = 0;
    endhandler forcedend = nullptr;
    void* forcedendcontext = nullptr;
};

glfwstate state;

void recorderror(int code, const char* description)
{
    state.lasterrorcode = code;
    std::snprintf(state.lasterror, sizeof state.lasterror, "%s", description ? description : "");
}

void setreason(const char* what)
{
    if (state.lasterror[0] != '\0')
        std::snprintf(state.reason, sizeof state.reason, "%s (%s)", what, state.lasterror);
    else
        std::snprintf(state.reason, sizeof state.reason, "%s", what);
}

void enqueue(const windowmessage& message)
{
    if (state.queuecount == queuesize)
        return;
    state.queue[(state.queuehead + state.queuecount) % queuesize] = message;
    ++state.queuecount;
}

void onkey(GLFWwindow*, int key, int scancode, int action, int mods)
{
    if (action == GLFW_PRESS || action == GLFW_REPEAT)
        enqueue(keymessage(key, mods, glfwGetKeyName(GLFW_KEY_UNKNOWN, scancode)));
}

void onclose(GLFWwindow*)
{
    enqueue({messagekind::close, 0});
}

void onresize(GLFWwindow*, int, int)
{
    enqueue({messagekind::resize, 0});
}

[[noreturn]] void endforced(const char* what)
{
    state.forcedend(state.forcedendcontext, 1, what);
    std::_Exit(1);  // a handler that returned after all
}

// Xlib's own handlers print and exit. Once the window runs, any error of the connection
// means it is gone: a window destroyed by another client fails the next request on it.
// The handler touches no display, as Xlib asks of it.
int onxerror(Display* display, XErrorEvent* error)
{
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    char what[256];
    std::snprintf(what, sizeof what, "lost the window: %s (X error: %s)",
                  gone ? "it was destroyed from outside" : "the display refused a request", text);
    endforced(what);
}

int onxioerror(Display*)
{
    endforced("lost the connection to the display");
}

}  // namespace

bool readdesktop(screenrect& desktop)
{
    glfwSetErrorCallback(recorderror);
    if (!glfwInit()) {
        setreason("cannot open the display");
        return false;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) {
        setreason("the display has no monitor");
        return false;
    }
    desktop = {0, 0, mode->width, mode->height};
    return true;
}

bool openwindow(const screenrect& area, bool visible, windowstyle style)
{
    const bool windowed = style == windowstyle::windowed;
    state.lasterror[0] = '\0';
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DECORATED, windowed ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, windowed ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_FLOATING, windowed ? GLFW_FALSE : GLFW_TRUE);
    glfwWindowHint(GLFW_RED_BITS, 8);
    glfwWindowHint(GLFW_GREEN_BITS, 8);
    glfwWindowHint(GLFW_BLUE_BITS, 8);
    glfwWindowHint(GLFW_ALPHA_BITS, 16);
    glfwWindowHint(GLFW_DEPTH_BITS, 16);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, "morphbreeder");
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "morphbreeder");
    state.window =
        glfwCreateWindow(area.right - area.left, area.bottom - area.top, windowed ? windowtitle : "", nullptr, nullptr);
    if (!state.window) {
        const int code = state.lasterrorcode;
        const bool nocontext =
            code == GLFW_API_UNAVAILABLE || code == GLFW_VERSION_UNAVAILABLE || code == GLFW_FORMAT_UNAVAILABLE;
        setreason(nocontext ? "cannot get an OpenGL context" : "cannot create the window");
        return false;
    }
    glfwSetKeyCallback(state.window, onkey);
    glfwSetWindowCloseCallback(state.window, onclose);
    if (windowed)
        glfwSetFramebufferSizeCallback(state.window, onresize);
    return true;
}

screenrect clientarea()
{
    int width = 0, height = 0;
    glfwGetFramebufferSize(state.window, &width, &height);
    return {0, 0, width, height};
}

const char* platformerror()
{
    return state.reason;
}

void makecontextcurrent()
{
    glfwMakeContextCurrent(state.window);
}

void releasecontext()
{
    glfwMakeContextCurrent(nullptr);
}

void placetopmost(const screenrect& area)
{
    glfwSetWindowAttrib(state.window, GLFW_FLOATING, GLFW_TRUE);
    glfwSetWindowPos(state.window, area.left, area.top);
    glfwSetWindowSize(state.window, area.right - area.left, area.bottom - area.top);
    if (glfwGetWindowAttrib(state.window, GLFW_VISIBLE))
        glfwFocusWindow(state.window);
}

bool peekmessage(windowmessage& message)
{
    // GLFW 3.3 puts Xlib's default error handler back after the calls it guards itself.
    if (state.forcedend)
        XSetErrorHandler(onxerror);
    if (state.quitposted) {
        state.quitposted = false;
        message = {messagekind::quit, state.quitcode};
        return true;
    }
    if (state.queuecount == 0)
        glfwPollEvents();
    if (state.queuecount == 0)
        return false;
    message = state.queue[state.queuehead];
    state.queuehead = (state.queuehead + 1) % queuesize;
    --state.queuecount;
    return true;
}

void postquitmessage(int code)
{
    state.quitposted = true;
    state.quitcode = code;
}

int defaultmessage(const windowmessage&)
{
    return 0;
}

void swapbuffers()
{
    glfwSwapBuffers(state.window);
}

void sleepms(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void closewindow()
{
    XSetErrorHandler(nullptr);
    XSetIOErrorHandler(nullptr);
    if (state.window)
        glfwDestroyWindow(state.window);
    state = glfwstate{};
    glfwTerminate();
}

void watchinterrupts()
{
    catchinterrupts();
}

int interruptstatus()
{
    const int signal = interruption();
    return signal ? interruptedstatus(signal) : 0;
}

void onforcedend(endhandler handler, void* context)
{
    state.forcedend = handler;
    state.forcedendcontext = context;
    XSetErrorHandler(onxerror);
    XSetIOErrorHandler(onxioerror);
}
