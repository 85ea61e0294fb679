// The program's entry: start-up, the loop that handles one message or draws one frame
// per turn, and shutdown.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/fitness.h"
#include "engine/populationfile.h"
#include "engine/random.h"
#include "geometry/shapes.h"
#include "viewer/frame.h"
#include "viewer/glcontext.h"
#include "viewer/keys.h"
#include "viewer/platform.h"
#include "viewer/screen.h"
#include "viewer/snapshot.h"
#include "viewer/snapshotargs.h"

namespace {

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

int complain(const std::string& message, int code)
{
    std::fprintf(stderr, "formwright: %s\n", message.c_str());
    return code;
}

// No window and no display: one frame of the start-up state, or of a saved run, into
// the file.
int snapshot(const snapshotargs& args)
{
    std::string message;
    if (!checksnapshotpath(args.request.path, message))
        return complain(message, 2);
    if (!args.load.empty()) {
        savedrun saved;
        if (!readpopulation(args.load, saved, message))
            return complain("--load: " + message, 2);
        applypopulation(saved);
    }
    if (!writesnapshot(args.request, message))
        return complain(message, 1);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    snapshotargs args;
    std::string message;
    if (!parsesnapshotargs(argc, argv, args, message))
        return complain(message, 2);
    seedrandom(static_cast<std::uint32_t>(std::time(nullptr)));
    // One generation per frame runs fastest on the drawing thread alone: waking helper
    // threads and moving the records between their caches costs more than they save.
    setevalthreads(1);
    initnormals();
    if (args.wanted)
        return snapshot(args);
    if (!readdesktop(screen) || !openwindow(screen, true))
        return failstartup();
    EnableOpenGL();
    placetopmost(screen);
    const int code = runloop();
    DisableOpenGL();
    closewindow();
    return code;
}
