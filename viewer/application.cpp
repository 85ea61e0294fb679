// The program's entry: start-up, the loop that handles one message or draws one frame
// per turn, and shutdown.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/fitness.h"
#include "engine/random.h"
#include "geometry/shapes.h"
#include "viewer/frame.h"
#include "viewer/glcontext.h"
#include "viewer/keys.h"
#include "viewer/platform.h"
#include "viewer/screen.h"
#include "viewer/session.h"

namespace {

void complain(const std::string& message)
{
    std::fprintf(stderr, "formwright: %s\n", message.c_str());
}

int failstartup()
{
    std::fprintf(stderr, "formwright: %s\n", platformerror());
    closewindow();
    return 1;
}

// Frames are drawn only in turns that find no message pending, so a burst of keys
// delays the picture, never a command.
int runloop()
{
    for (;;) {
        windowmessage message;
        if (peekmessage(message)) {
            if (message.kind == messagekind::quit)
                return message.code;
            WndProc(message);
            continue;
        }
        drawframe();
        endframe();
        sleepms(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    sessionoptions session;
    std::string message;
    switch (parsesession(argc, argv, session, message)) {
    case sessionparse::help:
        return 0;
    case sessionparse::bad:
        complain(message);
        return 2;
    case sessionparse::run:
        break;
    }
    std::uint32_t seed = 0;
    if (!startsession(session, seed, message)) {
        complain(message);
        return 2;
    }
    // One generation per frame runs fastest on the drawing thread alone: waking helper
    // threads and moving the records between their caches costs more than they save.
    setevalthreads(1);
    initnormals();
    if (!readdesktop(screen) || !openwindow(screen, true))
        return failstartup();
    EnableOpenGL();
    placetopmost(screen);
    const int code = runloop();
    DisableOpenGL();
    closewindow();
    if (!endsession(session, seed, message)) {
        complain(message);
        return 1;
    }
    return code;
}
