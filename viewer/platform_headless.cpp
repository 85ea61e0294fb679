// The windowing layer without a window system: the "window" is an offscreen GL buffer of
// the asked size, its messages come from a scripted queue, and the swap only finishes
// the frame. Tests of the keys and the frame run on it where no display is.
#include <chrono>
#include <deque>
#include <string>
#include <thread>

#include "viewer/headless.h"
#include "viewer/offscreen.h"
#include "viewer/opengl.h"
#include "viewer/platform.h"

namespace {

struct headlessstate {
    screenrect desktop = {0, 0, 1024, 768};
    screenrect area = {0, 0, 0, 0};
    std::deque<windowmessage> queue;
    bool quitposted = false;
    int quitcode = 0;
    std::string reason;
};

headlessstate& state()
{
    static headlessstate s;
    return s;
}

}  // namespace

void setheadlessdesktop(const screenrect& desktop)
{
    state().desktop = desktop;
}

void queuemessage(const windowmessage& message)
{
    state().queue.push_back(message);
}

bool readdesktop(screenrect& desktop)
{
    desktop = state().desktop;
    return true;
}

bool openwindow(const screenrect& area, bool /*visible*/, windowstyle /*style*/)
{
    std::string why;
    if (!openoffscreen(area.right - area.left, area.bottom - area.top, why)) {
        state().reason = why;
        return false;
    }
    state().area = {0, 0, area.right - area.left, area.bottom - area.top};
    return true;
}

screenrect clientarea()
{
    return state().area;
}

const char* platformerror()
{
    return state().reason.c_str();
}

// The offscreen context stays current from opening to closing.
void makecontextcurrent() {}
void releasecontext() {}
void placetopmost(const screenrect& /*area*/) {}

bool peekmessage(windowmessage& message)
{
    headlessstate& s = state();
    if (s.quitposted) {
        s.quitposted = false;
        message = {messagekind::quit, s.quitcode};
        return true;
    }
    if (s.queue.empty())
        return false;
    message = s.queue.front();
    s.queue.pop_front();
    return true;
}

void postquitmessage(int code)
{
    state().quitposted = true;
    state().quitcode = code;
}

int defaultmessage(const windowmessage& /*message*/)
{
    return 0;
}

void swapbuffers()
{
    glFinish();
}

void sleepms(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void closewindow()
{
    closeoffscreen();
    headlessstate& s = state();
    s.queue.clear();
    s.quitposted = false;
    s.area = {0, 0, 0, 0};
}

// Nothing comes from outside a headless program: no interrupts are watched here.
void watchinterrupts() {}

int interruptstatus()
{
    return 0;
}

void onforcedend(endhandler /*handler*/, void* /*context*/) {}
