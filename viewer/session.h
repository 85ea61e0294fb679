// Runs shared with formwright-evolve: --seed N repeats a session, --load FILE opens on a
// saved population and its settings, --save-on-exit FILE writes the population when the
// program closes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/run.h"
#include "formats/historyrows.h"
#include "viewer/options.h"

// What the file saved at the end holds beside the run: its history series, kept while a
// file is to be saved (the loaded file's, or one from the session's start), to which the
// window's generations add their rows as formwright-evolve's do; and the user's notes the
// loaded file held, written back as they came.
struct sessionrecord {
    bool tracked = false;
    historyseries series;
    std::string kept;
};

// Before the window opens: checks the file to save to, loads the file to load into the
// run (nothing changes if it is bad), seeds the run's random source (a loaded run's state
// goes on unless --seed is given) and prints "seed N" on standard output (for a loaded
// run, with what repeats the session). False with message.
bool startsession(const vieweroptions& options, run& r, std::uint32_t& seed, sessionrecord& record,
                  std::string& message);

// At the end: writes the population when asked for; false with message.
bool endsession(const vieweroptions& options, const run& r, std::uint32_t seed, const sessionrecord& record,
                std::string& message);
