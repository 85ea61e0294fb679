// One run of formwright-evolve in its fixed order of work: seed, settings, randomize if
// asked, the generations, then the outputs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/populationfile.h"
#include "runtime/team.h"
#include "storage/wholefile.h"
#include "formats/generationrow.h"
#include "formats/historyrows.h"
#include "tools/evolve/checkpointclock.h"
#include "tools/evolve/objfile.h"
#include "tools/evolve/options.h"
#include "tools/evolve/plot.h"
#include "tools/evolve/progress.h"
#include "tools/evolve/summary.h"

struct evolverun {
    ::run state;  // the engine's run
    std::uint32_t seed = 0;
    savedrun loaded;                    // the --load file, checked before the work starts
    wholefile history;                  // open while the generations run, when asked for
    int started = 0;                    // the iteration count the run started from
    int done = 0;                       // generations completed
    int interrupted = 0;                // the signal that stopped the run early, or 0
    double seconds = 0.0;               // time the generations took
    int threads = 0;                    // the most threads the team had while the generations ran
    checkpointclock checkpoints;        // when --checkpoint is written next
    std::vector<std::string> failures;  // outputs written during the run that failed
    int checkpointtries = 0;            // checkpoints written or tried
    int checkpointfailures = 0;         // of which failed
    std::string checkpointsaid;         // the last failure said on stderr
    // The run's whole history, thinned: from the loaded file, fed while the generations run,
    // saved with the population and drawn by the plot; kept when one of those is asked for.
    historyseries series;
    bool tracked = false;
    bool randomized = false;        // the population was randomized before this stretch's first generation
    bool historycontinued = false;  // --history goes on in the file a loaded run wrote
};

// Every output file asked for must be writable and all must be distinct; false with one
// line naming the option at fault.
bool checkoutputs(const evolveoptions& options, std::string& message);

// Starts crew as the team of threads the options ask for, false with one line if it cannot. More
// threads than the processors the process may run on are cut to those, said once on
// stderr where tell is set.
bool startrunteam(const evolveoptions& options, team& crew, std::string& message, bool tell = true);

// The seed the run starts from: the one given, else the loaded run's, else one from the
// system's entropy source.
std::uint32_t chooseseed(const evolveoptions& options, const savedrun& loaded);

// Everything that can fail before the work starts: the evaluation threads, every output
// file (each must be writable and all distinct), the --load file (read and checked
// whole), the seed from the system's entropy source when none is given or loaded. False with one line naming the option
// at fault.
bool preparerun(const evolveoptions& options, evolverun& run, std::string& message);

// The generation count and every record's generation grow by one a generation at most: a
// loaded run whose counters the generations asked for would overflow is refused (one line).
bool checkcounters(const evolveoptions& options, const savedrun& loaded, std::string& message);

// From the start-up state, so that a run is the same in a fresh process or after another:
// the loaded run if any, seed (unless a loaded run's random state goes on), settings,
// randomize if asked.
void startrun(const evolveoptions& options, evolverun& run, std::uint32_t seed);

// A checkpoint's outcome: a failure is said on stderr at once (clearing the progress line
// first) and again only when its reason changes; the run goes on, and the end of the run
// reports how many failed.
void notecheckpoint(evolverun& run, const progress& bar, bool written, const std::string& why);

// startrun from the run's seed, then the generations, each adding its history row and
// checkpoint. An interrupt ends it after the generation it is in.
void evolve(const evolveoptions& options, evolverun& run, bool progressallowed);

// The dump, the history, the OBJ file, the population, the summary and the plot, each
// when asked for; one line per failure (failed checkpoints included).
std::vector<std::string> writeoutputs(const evolveoptions& options, evolverun& run);

// The series ends with the generation the run is at, evaluated: set before the series is
// saved or drawn, as only the generations it keeps have their rows made as they run. A
// series begun with this stretch (none loaded) takes where the run began from it.
void closeseries(evolverun& run);
// What the population file keeps of the run beside its state: the series, when tracked.
filerecord recordof(const evolverun& run);
// The chart of run.series into options.plot; false with why.
bool writeplotfile(const evolveoptions& options, evolverun& run, std::string& why);
bool writeplotfile(const evolveoptions& options, evolverun& run, const plotpage& page, std::string& why);
// The chart's title and size; where, when given, follows the seed in the title (", island
// 2 of 4").
plotpage plotpageof(const evolveoptions& options, const evolverun& run, const std::string& where = {});
// What the OBJ file's first comment says of the run.
objheader objheaderof(const evolverun& run);

// What the summary file says of the run.
runsummary summaryof(const evolveoptions& options, const evolverun& run);

// Where the one-line summary goes: stdout, or stderr when an output is standard output.
std::FILE* summarystream(const evolveoptions& options);

// One line: the seed, the generations and their speed, and the best record's fit values.
void printsummary(std::FILE* out, const evolveoptions& options, const evolverun& run);
