// The windowing layer on Win32 and WGL: the window class "morphbreeder", one captionless
// pop-up window over the desktop (or an ordinary overlapped one) with its device and
// rendering contexts, and the thread's message queue, whose key, close and size messages
// become window messages for the loop; the console's interrupts and the session's end.
#include "viewer/platform_win32.h"

#include <array>
#include <atomic>
#include <cstdio>

#include "storage/wholefile.h"
#include "viewer/platform.h"

HDC g_hDC = nullptr;

namespace {

constexpr const char* classname = "morphbreeder";

HINSTANCE instance = nullptr;
bool classregistered = false;
HWND window = nullptr;
HGLRC context = nullptr;
bool shown = false;
bool windowed = false;
char reason[256] = "";

// A message the window procedure turned into a window message, kept with the system's
// original so that the default handling can be given the message itself.
struct pendingmessage {
    windowmessage message;
    MSG original;
};

// One dispatch yields at most a few of them (a key, or a close that the default handling
// of a system key sends back); more than this are dropped rather than allocated.
constexpr int queuesize = 64;
std::array<pendingmessage, queuesize> queue;
int queuehead = 0;
int queuecount = 0;
MSG handled{};  // the original of the message peekmessage returned last

// The console's events come on a thread of their own; the loop reads what they left.
std::atomic<bool> interrupted{false};
endhandler forcedend = nullptr;
void* forcedendcontext = nullptr;
bool closing = false;  // the program destroys its own window: no loss

// The status a process ended by the console gets from the system's own handler.
constexpr DWORD interruptedexit = STATUS_CONTROL_C_EXIT;

// Ctrl-C and Ctrl-Break end the program after its frame. When the console closes (or the
// session ends), the system ends the process as soon as this returns, so the thread waits
// here for the loop to save and exit. A second event ends the program at once.
BOOL WINAPI onconsoleevent(DWORD event)
{
    if (interrupted.exchange(true)) {
        removetemporaries();
        ExitProcess(interruptedexit);
    }
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    Sleep(INFINITE);
    return TRUE;
}

// The session's end, or a window destroyed that the program did not destroy: the work
// is kept before the system goes on.
void endforced(int status, const char* what)
{
    if (forcedend)
        forcedend(forcedendcontext, status, what);
}

void setreason(const char* what)
{
    const DWORD error = GetLastError();
    if (error != 0)
        std::snprintf(reason, sizeof reason, "%s (system error %lu)", what, error);
    else
        std::snprintf(reason, sizeof reason, "%s", what);
}

void enqueue(messagekind kind, int code, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (queuecount == queuesize)
        return;
    MSG original{};
    original.hwnd = hwnd;
    original.message = msg;
    original.wParam = wparam;
    original.lParam = lparam;
    queue[(queuehead + queuecount) % queuesize] = {{kind, code}, original};
    ++queuecount;
}

bool takequeued(windowmessage& message)
{
    if (queuecount == 0)
        return false;
    message = queue[queuehead].message;
    handled = queue[queuehead].original;
    queuehead = (queuehead + 1) % queuesize;
    --queuecount;
    return true;
}

// Key-down messages are never given to the default handling; WM_CLOSE does not destroy
// the window, the program does once its loop has ended.
LRESULT CALLBACK windowprocedure(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
        case WM_KEYDOWN: enqueue(messagekind::keydown, static_cast<int>(wparam), hwnd, msg, wparam, lparam); return 0;
        case WM_SYSKEYDOWN:
            enqueue(messagekind::syskeydown, static_cast<int>(wparam), hwnd, msg, wparam, lparam);
            return 0;
        case WM_CLOSE: enqueue(messagekind::close, 0, hwnd, msg, wparam, lparam); return 0;
        case WM_SIZE:
            if (windowed)
                enqueue(messagekind::resize, 0, hwnd, msg, wparam, lparam);
            return 0;
        case WM_DESTROY:
            if (!closing)
                endforced(1, "lost the window: it was destroyed from outside");
            return 0;
        case WM_QUERYENDSESSION: return TRUE;
        case WM_ENDSESSION:
            if (wparam)
                endforced(static_cast<int>(interruptedexit), nullptr);
            return 0;
        default: return DefWindowProcA(hwnd, msg, wparam, lparam);
    }
}

bool registerclass()
{
    if (classregistered)
        return true;
    WNDCLASSA windowclass{};
    windowclass.style = CS_OWNDC;
    windowclass.lpfnWndProc = windowprocedure;
    windowclass.hInstance = instance;
    windowclass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowclass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowclass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowclass.lpszClassName = classname;
    classregistered = RegisterClassA(&windowclass) != 0;
    return classregistered;
}

// RGBA, double-buffered, 32 colour, 16 alpha and 16 depth bits asked for; the closest
// format the system has is taken.
bool setpixelformat(HDC dc)
{
    PIXELFORMATDESCRIPTOR request{};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 32;
    request.cAlphaBits = 16;
    request.cDepthBits = 16;
    request.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(dc, &request);
    if (format == 0) {
        setreason("no OpenGL pixel format for the window");
        return false;
    }
    if (!SetPixelFormat(dc, format, &request)) {
        setreason("cannot set the window's pixel format");
        return false;
    }
    return true;
}

// An ordinary window is sized so that its drawing area, not its frame, is area's size.
HWND createwindow(const screenrect& area, bool visible)
{
    const DWORD shownstyle = visible ? WS_VISIBLE : 0;
    if (!windowed)
        return CreateWindowExA(0, classname, nullptr, WS_POPUPWINDOW | shownstyle, area.left, area.top,
                               area.right - area.left, area.bottom - area.top, nullptr, nullptr, instance, nullptr);
    RECT frame = {0, 0, area.right - area.left, area.bottom - area.top};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowExA(0, classname, windowtitle, WS_OVERLAPPEDWINDOW | shownstyle, CW_USEDEFAULT, CW_USEDEFAULT,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
}

}  // namespace

bool readdesktop(screenrect& desktop)
{
    instance = GetModuleHandleA(nullptr);
    if (!registerclass()) {
        setreason("cannot register the window class");
        return false;
    }
    RECT rect;
    if (!GetWindowRect(GetDesktopWindow(), &rect)) {
        setreason("cannot read the desktop's rectangle");
        return false;
    }
    desktop = {rect.left, rect.top, rect.right, rect.bottom};
    return true;
}

bool openwindow(const screenrect& area, bool visible, windowstyle style)
{
    windowed = style == windowstyle::windowed;
    window = createwindow(area, visible);
    if (!window) {
        setreason("cannot create the window");
        return false;
    }
    shown = visible;
    g_hDC = GetDC(window);
    if (!g_hDC) {
        setreason("cannot get the window's device context");
        return false;
    }
    if (!setpixelformat(g_hDC))
        return false;
    context = wglCreateContext(g_hDC);
    if (!context) {
        setreason("cannot get an OpenGL context");
        return false;
    }
    return true;
}

screenrect clientarea()
{
    RECT rect{};
    GetClientRect(window, &rect);
    return {0, 0, rect.right - rect.left, rect.bottom - rect.top};
}

const char* platformerror()
{
    return reason;
}

void makecontextcurrent()
{
    wglMakeCurrent(g_hDC, context);
}

void releasecontext()
{
    releasefontobject();
    wglMakeCurrent(nullptr, nullptr);
}

void placetopmost(const screenrect& area)
{
    SetWindowPos(window, HWND_TOPMOST, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 shown ? SWP_SHOWWINDOW : SWP_NOACTIVATE);
}

// A message the program does not see (paint, characters, the system's own) is handled by
// its dispatch alone and the next one taken at once: a turn that finds a message pending
// draws no frame, whichever message it is.
bool peekmessage(windowmessage& message)
{
    if (takequeued(message))
        return true;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            message = {messagekind::quit, static_cast<int>(msg.wParam)};
            return true;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        if (takequeued(message))
            return true;
    }
    return false;
}

// Nothing that was waiting behind the quit message is handled any more.
void postquitmessage(int code)
{
    queuecount = 0;
    PostQuitMessage(code);
}

int defaultmessage(const windowmessage&)
{
    if (!handled.hwnd)
        return 0;
    const MSG original = handled;
    handled = MSG{};
    return static_cast<int>(DefWindowProcA(original.hwnd, original.message, original.wParam, original.lParam));
}

void swapbuffers()
{
    SwapBuffers(g_hDC);
}

void sleepms(int milliseconds)
{
    Sleep(static_cast<DWORD>(milliseconds));
}

void closewindow()
{
    closing = true;
    if (context)
        wglDeleteContext(context);
    if (g_hDC)
        ReleaseDC(window, g_hDC);
    if (window)
        DestroyWindow(window);
    context = nullptr;
    g_hDC = nullptr;
    window = nullptr;
    windowed = false;
    queuehead = queuecount = 0;
    handled = MSG{};
    forcedend = nullptr;
    closing = false;
}

void watchinterrupts()
{
    SetConsoleCtrlHandler(onconsoleevent, TRUE);
}

int interruptstatus()
{
    return interrupted ? static_cast<int>(interruptedexit) : 0;
}

void onforcedend(endhandler handler, void* context)
{
    forcedend = handler;
    forcedendcontext = context;
}
