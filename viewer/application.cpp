// The program's entry: start-up, the loop that handles one message or draws one frame
// per turn, and shutdown.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/startteam.h"
#include "engine/fitness.h"
#include "engine/random.h"
#include "formats/populationfile.h"
#include "geometry/shapes.h"
#include "storage/wholefile.h"
#include "viewer/frame.h"
#include "viewer/glcontext.h"
#include "viewer/keys.h"
#include "viewer/options.h"
#include "viewer/platform.h"
#include "viewer/screen.h"
#include "viewer/session.h"
#include "viewer/snapshot.h"

namespace {

int failstartup()
{
    std::fprintf(stderr, "formwright: %s\n", platformerror());
    closewindow();
    return 1;
}

// Frames are drawn only in turns that find no message pending, so a burst of keys
// delays the picture, never a command. An interrupt ends the loop as Escape does, after
// the frame and the generations it is in. The generations add their rows to series, if kept.
int runloop(run& r, int generationsperframe, historyseries* series)
{
    for (;;) {
        if (const int status = interruptstatus())
            return status;
        windowmessage message;
        if (peekmessage(message)) {
            if (message.kind == messagekind::quit)
                return message.code;
            WndProc(r, message, series);
            continue;
        }
        drawframe(r);
        endframe(r, generationsperframe, evolutiontime, series);
        sleepms(1);
    }
}

// Everything but the window is settled first: a bad command line opens none.
int readcommandline(int argc, char** argv, vieweroptions& options)
{
    std::string message;
    switch (parsecommandline(argc, argv, options, message)) {
        case commandresult::help: printhelp(stdout); return 0;
        case commandresult::version: printversion(stdout); return 0;
        case commandresult::bad: complainusage(stderr, "formwright", message); return 2;
        case commandresult::run: break;
    }
    return -1;
}

// Full screen the window covers the desktop and is made top-most; an ordinary window
// takes the size asked for, and the drawing area the window manager gives it.
bool openmainwindow(const vieweroptions& options)
{
    if (!readdesktop(screen))
        return false;
    if (!options.windowed)
        return openwindow(screen, true);
    screen = {0, 0, options.width, options.height};
    if (!openwindow(screen, true, windowstyle::windowed))
        return false;
    screen = clientarea();
    return true;
}

int complain(const std::string& message, int code)
{
    std::fprintf(stderr, "formwright: %s\n", message.c_str());
    return code;
}

// No window and no display: one frame of the start-up state, or of a saved run, into
// the file.
int snapshot(run& r, const vieweroptions& options)
{
    std::string message;
    if (!checkwhole(options.snapshot, message))
        return complain("--snapshot: " + message, 2);
    if (!options.load.empty()) {
        savedrun saved;
        if (!readpopulation(options.load, saved, message))
            return complain("--load: " + message, 2);
        applypopulation(saved, r);
    }
    if (!writesnapshot(r, {options.snapshot, options.snapshotwidth, options.snapshotheight}, message))
        return complain(message, 1);
    return 0;
}

// What a session needs to be saved when the program must end at once.
struct session {
    const vieweroptions& options;
    const run& state;
    std::uint32_t seed;
    const sessionrecord& record;
};

// Saves, says in one line what happened (and where the work went), and ends the process.
[[noreturn]] void endnow(void* context, int status, const char* what)
{
    const session& ending = *static_cast<const session*>(context);
    std::string message;
    const bool saved = endsession(ending.options, ending.state, ending.seed, ending.record, message);
    if (what && saved)
        std::fprintf(stderr, "formwright: %s%s%s\n", what, ending.options.saveonexit.empty() ? "" : "; saved ",
                     ending.options.saveonexit.c_str());
    else if (what)
        std::fprintf(stderr, "formwright: %s; %s\n", what, message.c_str());
    else if (!saved)
        std::fprintf(stderr, "formwright: %s\n", message.c_str());
    std::fflush(stdout);
    // Nothing of the display is touched again: it may be gone, and closing it would fail.
    std::_Exit(saved ? status : 1);
}

}  // namespace

int main(int argc, char** argv)
{
    vieweroptions options;
    if (const int code = readcommandline(argc, argv, options); code >= 0)
        return code;
    // One generation per frame runs fastest on the drawing thread alone: waking helper
    // threads and moving the records between their caches costs more than they save.
    // Several a frame run on a team sized to the processors free for it.
    run state;
    startteam(*state.crew, options.generationsperframe > 1 ? autoteam : 1);
    initnormals();
    if (!options.snapshot.empty())
        return snapshot(state, options);
    watchinterrupts();
    std::uint32_t seed = 0;
    sessionrecord record;
    std::string message;
    if (!startsession(options, state, seed, record, message))
        return complain(message, 2);
    if (!openmainwindow(options))
        return failstartup();
    EnableOpenGL();
    applyviewsettings(state.settings);
    if (!options.windowed)
        placetopmost(screen);
    session running{options, state, seed, record};
    onforcedend(endnow, &running);
    const int code = runloop(state, options.generationsperframe, record.tracked ? &record.series : nullptr);
    DisableOpenGL();
    closewindow();
    if (!endsession(options, state, seed, record, message))
        return complain(message, 1);
    return code;
}
