// The window program's start, shown in its real window for a screenshot: the key-free
// start-up state or a saved run, N frames drawn (default 1) without the loop's
// generations, then held until the window is closed or the process is ended. Prints
// "shown" once the frames are up. Usage: showframes [N [POPULATION-FILE]]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/fitness.h"
#include "formats/populationfile.h"
#include "geometry/shapes.h"
#include "runtime/team.h"
#include "viewer/frame.h"
#include "viewer/glcontext.h"
#include "viewer/platform.h"
#include "viewer/screen.h"

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    run r;
    resizeteam(*r.crew, 1);
    initnormals();
    if (argc > 2) {
        savedrun saved;
        std::string why;
        if (!readpopulation(argv[2], saved, why)) {
            std::fprintf(stderr, "showframes: %s\n", why.c_str());
            return 1;
        }
        applypopulation(saved, r);
    }
    if (!readdesktop(screen) || !openwindow(screen, true)) {
        std::fprintf(stderr, "showframes: %s\n", platformerror());
        return 1;
    }
    EnableOpenGL();
    placetopmost(screen);
    for (int k = 0; k < frames; ++k)
        drawframe(r);
    std::puts("shown");
    std::fflush(stdout);
    for (;;) {
        windowmessage message;
        while (peekmessage(message))
            if (message.kind == messagekind::close) {
                DisableOpenGL();
                closewindow();
                return 0;
            }
        sleepms(10);
    }
}
