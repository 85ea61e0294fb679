// Ctrl-C while a run steps without the interpreter's lock: SIGINT is caught beside the
// interpreter's own handler, which still runs, so the step can stop after the generation
// in progress and let the interpreter raise what its handler decides.
#pragma once

struct sigintwatch {
    bool watching = false;
    unsigned seen = 0;  // signals counted when the watch began or was last taken up
};

// On the main thread only, where the interpreter handles signals; elsewhere, and when
// SIGINT is ignored or left to its default, the watch sees nothing.
void startwatch(sigintwatch& watch, bool mainthread);
// Whether SIGINT came since the watch began or was last taken up.
bool interrupted(const sigintwatch& watch);
// The interpreter handled it and chose to go on: watch for the next one.
void takeup(sigintwatch& watch);
// Puts the handler back as it was once the outermost watch ends.
void endwatch(sigintwatch& watch);
