// The command line of formwright-evolve: what a run was asked to do, read and checked
// before any work starts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commandline/commandresult.h"
#include "commandline/pixelsize.h"
#include "tools/evolve/checkpointclock.h"
#include "tools/islands/policy.h"

constexpr int maxthreads = 1000;
constexpr int maxlocalislands = 256;
// The ranges of the settings' options, the bounds the keys hold them to; the offset has
// none (any finite number).
constexpr double offsetlow = -std::numeric_limits<double>::infinity(), offsethigh = -offsetlow;
constexpr int mutationlow = 0, mutationhigh = 100;
constexpr double factorlow = 0.0, factorhigh = 1.0;

struct evolveoptions {
    int generations = 1000;
    std::optional<std::uint32_t> seed;  // unset: the system's entropy source, or the loaded run's
    bool randomize = false;
    bool quiet = false;     // no progress line
    bool progress = false;  // plain progress lines also at the start and the end
    // Settings left unset keep their start-up values.
    std::optional<double> offset;
    std::optional<int> mutation;
    std::optional<double> anglefactor;
    std::optional<double> lengthfactor;
    std::optional<bool> cross;    // true "swap", false "blend"
    std::optional<bool> mutants;  // true "simple", false "depth"
    int threads = 0;              // 0: auto, a team sized to the processors free for it
    std::string dump, history, obj, summary, save, checkpoint, plot;  // empty: not asked for
    std::string load;                                                 // empty: start from the start-up state
    std::vector<std::string> commandline;                             // the program's arguments, its name first
    bool objall = false;
    int historyevery = 1;                // keep the rows of generations that are multiples of it
    checkpointinterval checkpointevery;  // default: a minute
    pixelsize plotsize = {1200, 800};
    std::optional<std::pair<double, double>> plotrange;  // the fit values' axis; unset, it fits them
    std::optional<int> plotfrom, plotto;                 // the generations drawn; unset, the run's ends
    // One island per MPI rank; migrants move every migrateevery generations (0: never).
    bool islands = false;
    int localislands = 0;  // islands as threads of this process; 0: none
    int migrateevery = 20;
    int migrants = 10;
    topology shape = topology::ring;
    migratepolicy policy = migratepolicy::best;
    double islandtimeout = 60.0;  // seconds any island waits for another before ending the run
    std::string islandsettings;   // each island's own settings, a JSON file; empty: none
};

// Fills options from the arguments; on bad, message is one line naming the option at fault.
commandresult parseoptions(int argc, const char* const* argv, evolveoptions& options, std::string& message);

// The settings' options alone, given as "--mutation=20" and so on, read into options by
// the declarations the command line is read with: the same checks and ranges. On bad,
// message is one line naming the option at fault.
bool parsesettingoptions(const std::vector<std::string>& arguments, evolveoptions& options, std::string& message);

// --help's list of options, from the same declarations the command line is read with.
void printoptionlist(std::FILE* out);
