// The windowing layer on GLFW 3: the window and its legacy GL context, key and close
// events gathered into a fixed ring that the loop empties one message per turn.
#include "viewer/platform_glfw.h"

#include <GLFW/glfw3.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

GLFWwindow* window = nullptr;
int lasterrorcode = 0;
char lasterror[512] = "";
char reason[640] = "";

// Far more than one poll of the event source delivers; a message beyond it is dropped
// rather than allocated, as nothing is allocated while the program runs.
constexpr int queuesize = 1024;
std::array<windowmessage, queuesize> queue;
int queuehead = 0;
int queuecount = 0;
bool quitposted = false;
int quitcode = 0;

void recorderror(int code, const char* description)
{
    lasterrorcode = code;
    std::snprintf(lasterror, sizeof lasterror, "%s", description ? description : "");
}

void setreason(const char* what)
{
    if (lasterror[0] != '\0')
        std::snprintf(reason, sizeof reason, "%s (%s)", what, lasterror);
    else
        std::snprintf(reason, sizeof reason, "%s", what);
}

void enqueue(const windowmessage& message)
{
    if (queuecount == queuesize)
        return;
    queue[(queuehead + queuecount) % queuesize] = message;
    ++queuecount;
}

int virtualkey(int key)
{
    // GLFW numbers letters and digit-row digits by their characters, as virtual keys do.
    if ((key >= GLFW_KEY_A && key <= GLFW_KEY_Z) || (key >= GLFW_KEY_0 && key <= GLFW_KEY_9))
        return key;
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9)
        return vk_numpad0 + (key - GLFW_KEY_KP_0);
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F24)
        return vk_f1 + (key - GLFW_KEY_F1);
    switch (key) {
    case GLFW_KEY_ESCAPE: return vk_escape;
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT: return vk_shift;
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL: return vk_control;
    case GLFW_KEY_LEFT_ALT:
    case GLFW_KEY_RIGHT_ALT: return vk_menu;
    case GLFW_KEY_LEFT: return vk_left;
    case GLFW_KEY_UP: return vk_up;
    case GLFW_KEY_RIGHT: return vk_right;
    case GLFW_KEY_DOWN: return vk_down;
    default: return vk_none;
    }
}

void onkey(GLFWwindow*, int key, int, int action, int mods)
{
    if (action == GLFW_PRESS || action == GLFW_REPEAT)
        enqueue(keymessage(key, mods));
}

void onclose(GLFWwindow*)
{
    enqueue({messagekind::close, 0});
}

}  // namespace

windowmessage keymessage(int key, int mods)
{
    const messagekind kind = (mods & GLFW_MOD_ALT) ? messagekind::syskeydown : messagekind::keydown;
    return {kind, virtualkey(key)};
}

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

bool openwindow(const screenrect& area, bool visible)
{
    lasterror[0] = '\0';
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_FLOATING, GLFW_TRUE);
    glfwWindowHint(GLFW_RED_BITS, 8);
    glfwWindowHint(GLFW_GREEN_BITS, 8);
    glfwWindowHint(GLFW_BLUE_BITS, 8);
    glfwWindowHint(GLFW_ALPHA_BITS, 16);
    glfwWindowHint(GLFW_DEPTH_BITS, 16);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, "morphbreeder");
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "morphbreeder");
    window = glfwCreateWindow(area.right - area.left, area.bottom - area.top, "", nullptr, nullptr);
    if (!window) {
        const bool nocontext = lasterrorcode == GLFW_API_UNAVAILABLE || lasterrorcode == GLFW_VERSION_UNAVAILABLE ||
                               lasterrorcode == GLFW_FORMAT_UNAVAILABLE;
        setreason(nocontext ? "cannot get an OpenGL context" : "cannot create the window");
        return false;
    }
    glfwSetKeyCallback(window, onkey);
    glfwSetWindowCloseCallback(window, onclose);
    return true;
}

const char* platformerror()
{
    return reason;
}

void makecontextcurrent()
{
    glfwMakeContextCurrent(window);
}

void releasecontext()
{
    glfwMakeContextCurrent(nullptr);
}

void placetopmost(const screenrect& area)
{
    glfwSetWindowAttrib(window, GLFW_FLOATING, GLFW_TRUE);
    glfwSetWindowPos(window, area.left, area.top);
    glfwSetWindowSize(window, area.right - area.left, area.bottom - area.top);
    if (glfwGetWindowAttrib(window, GLFW_VISIBLE))
        glfwFocusWindow(window);
}

bool peekmessage(windowmessage& message)
{
    if (quitposted) {
        quitposted = false;
        message = {messagekind::quit, quitcode};
        return true;
    }
    if (queuecount == 0)
        glfwPollEvents();
    if (queuecount == 0)
        return false;
    message = queue[queuehead];
    queuehead = (queuehead + 1) % queuesize;
    --queuecount;
    return true;
}

void postquitmessage(int code)
{
    quitposted = true;
    quitcode = code;
}

int defaultmessage(const windowmessage&)
{
    return 0;
}

void swapbuffers()
{
    glfwSwapBuffers(window);
}

void sleepms(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void closewindow()
{
    if (window)
        glfwDestroyWindow(window);
    window = nullptr;
    queuehead = queuecount = 0;
    quitposted = false;
    glfwTerminate();
}
