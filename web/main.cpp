// The page's entry: the window program in the browser. One run, seeded from the
// address's ?seed=N or the clock; each animation frame takes the keys that came, as the
// window's loop does, then draws a frame and runs the generations after it. Key D's dump
// is offered as a download of ga.txt; the page loads and saves population files through
// the calls below, as --load and --save-on-exit do, with the run's history series: the
// page may be saved at any time, so it keeps the series from its start (or the loaded
// file's) and adds the rows of the generations it breeds.
#include <emscripten/html5.h>
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/dump.h"
#include "engine/generation.h"
#include "engine/restart.h"
#include "engine/run.h"
#include "formats/generationrow.h"
#include "formats/populationfile.h"
#include "geometry/settings.h"
#include "viewer/frame.h"
#include "viewer/glcontext.h"
#include "viewer/keys.h"
#include "viewer/opengl.h"
#include "viewer/platform.h"
#include "viewer/screen.h"
#include "web/page.h"

// What the page holds for as long as it is open.
struct pagesession {
    run state;
    std::uint32_t seed = 0;
    historyseries series = startseries(0, false);
    std::string kept;  // the user's notes a loaded file held
    std::string text;  // the last text handed to the page
};

namespace {

void endpage()
{
    emscripten_cancel_main_loop();
    DisableOpenGL();
    closewindow();
    page_showended();
}

void turn(void* context)
{
    pagesession& session = *static_cast<pagesession*>(context);
    run& r = session.state;
    windowmessage message;
    while (peekmessage(message)) {
        if (message.kind == messagekind::quit) {
            endpage();
            return;
        }
        WndProc(r, message, &session.series);
        if (message.kind == messagekind::keydown && message.code == 'D')
            page_offerdownload(dumppath);
    }
    drawframe(r);
    endframe(r, 1, evolutiontime, &session.series);
}

}  // namespace

// The run's settings, generation count and the GL switches keys change, as JSON: what the
// page's tests read where the desktop's read the program's memory.
extern "C" EMSCRIPTEN_KEEPALIVE const char* page_state(pagesession* session)
{
    // After Escape the context is gone, and its switches with it: -1.
    const auto enabled = [](GLenum cap) { return emscripten_webgl_get_current_context() ? glIsEnabled(cap) : -1; };
    const run* r = &session->state;
    const settingvalues& s = r->settings;
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer,
                  "{\"length\":%.17g,\"mutation\":%d,\"factor_angle\":%.17g,\"factor_length\":%.17g,"
                  "\"cross\":%d,\"mutants\":%d,\"animation\":%d,\"zoomfactor\":%.17g,\"rotx\":%.17g,"
                  "\"roty\":%.17g,\"rotz\":%.17g,\"rotation\":%d,\"rendermode\":%d,\"srcshape\":%d,"
                  "\"trgshape\":%d,\"evoshape\":%d,\"hints\":%d,\"diagram\":%d,\"instruct\":%d,"
                  "\"normalz\":%d,\"cleanup\":%d,\"iterations\":%d,\"blend\":%d,\"lighting\":%d,"
                  "\"light0\":%d,\"light1\":%d}",
                  s.length, s.mutation, s.factor_angle, s.factor_length, s.cross, s.mutants, s.animation, s.zoomfactor,
                  s.rotx, s.roty, s.rotz, s.rotation, s.rendermode, s.srcshape, s.trgshape, s.evoshape, s.hints,
                  s.diagram, s.instruct, s.normalz, s.cleanup, r->iterations, enabled(GL_BLEND), enabled(GL_LIGHTING),
                  enabled(GL_LIGHT0), enabled(GL_LIGHT1));
    session->text = buffer;
    return session->text.c_str();
}

// The population file of the session as it stands, as --save-on-exit writes it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* page_save(pagesession* session)
{
    historyseries series = session->series;
    closeseries(series, session->state);
    session->text = populationtext(session->state, session->seed, {&series, session->kept});
    return session->text.c_str();
}

// Loads a population file's text, checked whole as --load checks it; the run and its seed
// change only if it is good. Returns "" or the reason it is not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* page_load(pagesession* session, const char* name, const char* text)
{
    savedrun saved;
    std::string why;
    if (!parsepopulation(text, saved, why)) {
        session->text = std::string(name) + ": " + why;
        return session->text.c_str();
    }
    applypopulation(saved, session->state);
    session->seed = saved.seed;
    session->series = saved.hasseries ? saved.series : startseries(saved.iterations, false);
    session->kept = saved.kept;
    page_showseed(saved.seed);
    session->text.clear();
    return session->text.c_str();
}

// Runs generations back to back, as the benchmark's measure of the page's engine alone.
extern "C" EMSCRIPTEN_KEEPALIVE void page_generations(pagesession* session, int count)
{
    for (int i = 0; i < count; ++i)
        nextgeneration(session->state);
}

int main()
{
    auto* session = new pagesession;
    const double asked = page_addressseed();
    session->seed = asked >= 0 ? static_cast<std::uint32_t>(asked) : static_cast<std::uint32_t>(std::time(nullptr));
    restart(session->state, session->seed);
    std::printf("seed %u\n", session->seed);
    page_showseed(session->seed);
    page_holdsession(session);
    if (!readdesktop(screen) || !openwindow(screen, true)) {
        std::fprintf(stderr, "formwright: %s\n", platformerror());
        return 1;
    }
    EnableOpenGL();
    emscripten_set_main_loop_arg(turn, session, 0, 0);
    return 0;
}
