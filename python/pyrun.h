// One run for Python: formwright-evolve's run with its options, on a team of its own, so
// that several runs step side by side, each in the tool's order of work.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "runtime/team.h"
#include "tools/evolve/run.h"

// What a run is doing, for the threads that share it: accessors refuse a run in the
// middle of a generation, step refuses a run that is already stepping.
enum class runactivity { idle, generating, calling };

struct pyrun {
    evolveoptions options;  // the settings it started with, its threads and the plot's page
    evolverun run;          // run.state.crew is crew
    // Whether run.series is kept: a row costs about a quarter of a generation (the genes'
    // diversity reads every record), so a run may go without.
    bool history = true;
    std::unique_ptr<team> crew = std::make_unique<team>();
    std::atomic<runactivity> activity{runactivity::idle};
};

// Starts the team of options.threads (0: automatic); false if its threads cannot start.
bool startpyteam(pyrun& p);

// From the start-up state in the tool's order: the loaded run if loaded is set (read with
// readpopulation), the seed, the settings, randomize if asked.
void startpyrun(pyrun& p, const savedrun* loaded);

// A run with the same state and options on a team of its own, started like the original's.
bool copypyrun(const pyrun& from, pyrun& to);

// One generation, as formwright-evolve runs it: the generation, the team kept, the history
// when kept.
void steppyrun(pyrun& p);

// The run's history: the series the tool's plot draws, its newest row that of the run as
// it stands.
const historyseries& pyhistory(pyrun& p);
