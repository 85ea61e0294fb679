// Each island runs the ordinary engine on a run of its own, talking to the others through
// its link: an MPI rank, or a thread of the process. Island 0 holds the output files.
#include "tools/islands/islands.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/startteam.h"
#include "engine/fitcache.h"
#include "engine/fitness.h"
#include "engine/generation.h"
#include "formats/islandfile.h"
#include "formats/populationfile.h"
#include "storage/wholefile.h"
#include "storage/interrupt.h"
#include "tools/islands/history.h"
#include "tools/islands/islandsettings.h"
#include "tools/islands/migration.h"
#include "tools/islands/link.h"
#include "tools/islands/seed.h"
#include "tools/islands/summary.h"
#include "tools/islands/topology.h"
#include "tools/evolve/history.h"
#include "tools/evolve/progress.h"
#include "tools/evolve/run.h"

namespace {

// Rows travel to island 0 in blocks of this many generations, so no island holds more.
constexpr int historyblock = 100;

struct islandrun {
    evolverun run;  // on island 0, the history file; everywhere, the run's seed and the loaded island
    int island = 0, islands = 1;
    const islandlink* link = nullptr;               // how this island reaches the others
    std::string rows;                               // history rows not yet sent to island 0
    bool historycontinued = false;                  // every island: the --history file goes on, its start row is there
    evolveoptions options;                          // the run's options with this island's own settings over them
    std::chrono::steady_clock::time_point started;  // when the generations began
    bool saved = false;                             // island 0 has written the archipelago's --save
    // The records of a migration, sized to the migrants and kept from one to the next: two
    // buffers of half a population, mapped afresh at every migration, cost a run of 2
    // islands 125,000 page faults in 4,000 generations.
    std::vector<chrome> leaving, arrivals;
};

void complain(const std::string& message)
{
    std::fprintf(stderr, "formwright-evolve: %s\n", message.c_str());
}

// Island 0 checks the files, which only it reads and writes; every island its threads.
bool checkfiles(const evolveoptions& options, islandrun& islands, std::vector<std::string>& loaded,
                std::vector<std::string>& settings, std::string& message)
{
    if (!startrunteam(options, *islands.run.state.crew, message, islands.island == 0))
        return false;
    if (islands.island != 0)
        return true;
    const int most = options.migrants * mostsources(options.shape, islands.islands);
    if (options.migrateevery > 0 && most > population / 2) {
        message = "--migrants: " + std::to_string(options.migrants) + " from each of " +
                  std::to_string(mostsources(options.shape, islands.islands)) + " islands would replace " +
                  std::to_string(most) + " records, more than half of an island (" + std::to_string(population / 2) +
                  ")";
        return false;
    }
    if (!checkoutputs(options, message))
        return false;
    std::string why;
    if (!options.load.empty() && !readislands(options.load, islands.islands, loaded, why)) {
        message = "--load: " + why;
        return false;
    }
    if (!options.islandsettings.empty() &&
        !readislandsettings(options.islandsettings, islands.islands, settings, why)) {
        message = "--island-settings: " + why;
        return false;
    }
    return true;
}

// Island 0 opens the history once the loaded generation is known: a loaded run goes on in
// the file its earlier stretch wrote.
bool openhistory(const evolveoptions& options, islandrun& islands)
{
    evolverun& run = islands.run;
    std::string why;
    if (!openwhole(run.history, options.history, filemode::text, why)) {
        complain("--history: " + why);
        return false;
    }
    if (!options.load.empty() && !continueislandhistory(options.history, run.loaded.iterations, options.historyevery,
                                                        islands.islands, run.history.file, run.historycontinued, why)) {
        complain("--history: " + why);
        return false;
    }
    if (!run.historycontinued)
        std::fputs(islandhistoryheader().c_str(), run.history.file);
    return true;
}

// Each island checks its own part of the --load file.
bool checkloaded(const evolveoptions& options, islandrun& islands, const std::vector<std::string>& loaded)
{
    std::string why;
    const std::string mine = islands.link->scattertext(loaded);
    if (!parsepopulation(mine, islands.run.loaded, why)) {
        complain("--load: '" + options.load + "', island " + std::to_string(islands.island) + ": " + why);
        return false;
    }
    if (!checkcounters(options, islands.run.loaded, why)) {
        complain(why + " on island " + std::to_string(islands.island));
        return false;
    }
    return true;
}

// Every rank refuses when any rank finds fault; each complains of its own.
bool prepareislands(const evolveoptions& options, islandrun& islands)
{
    std::vector<std::string> loaded, settings;
    std::string message;
    const bool ok = checkfiles(options, islands, loaded, settings, message);
    if (!ok)
        complain(message);
    if (!islands.link->allagree(ok))
        return false;
    islands.options = options;
    if (!options.islandsettings.empty())
        islands.options = withislandsettings(options, islands.link->scattertext(settings));
    if (!options.load.empty() && !islands.link->allagree(checkloaded(options, islands, loaded)))
        return false;
    if (!options.history.empty()) {
        if (!islands.link->allagree(islands.island != 0 || openhistory(options, islands)))
            return false;
        islands.historycontinued = islands.link->highest(islands.run.historycontinued ? 1 : 0) == 1;
    }
    std::uint32_t seed = 0;
    if (options.seed)
        seed = *options.seed;
    else if (!options.load.empty())
        seed = islands.run.loaded.seed;  // island 0's file holds the run's own seed
    else
        seed = std::random_device{}();
    islands.run.seed = islands.link->sharedseed(seed);
    return true;
}

std::uint32_t ownseed(const islandrun& islands)
{
    return islandseed(islands.run.seed, islands.island);
}

void sendrows(islandrun& islands)
{
    const std::vector<std::string> rows = islands.link->gathertext(islands.rows);
    islands.rows.clear();
    if (islands.island == 0)
        writeislandrows(islands.run.history.file, rows);
}

// The topology and the policy decide; the transport only carries the records.
void migrate(const evolveoptions& options, islandrun& islands)
{
    run& r = islands.run.state;
    const long long round = migrationround(r, options.migrateevery);
    const std::vector<int> to = destinations(options.shape, islands.island, islands.islands, islands.run.seed, round);
    const std::vector<int> from = sources(options.shape, islands.island, islands.islands, islands.run.seed, round);
    islands.leaving.resize(static_cast<std::size_t>(options.migrants));
    islands.arrivals.resize(static_cast<std::size_t>(options.migrants) * from.size());
    rankpopulation(r);
    chooseemigrants(r, options.policy, options.migrants, islands.run.seed, islands.island, round,
                    islands.leaving.data());
    islands.link->exchangerecords(to, from, islands.leaving.data(), options.migrants, islands.arrivals.data());
    takemigrants(r, islands.arrivals.data(), static_cast<int>(islands.arrivals.size()));
}

// This island's population file, with its history series and the notes its loaded file kept.
std::string islandtext(islandrun& islands)
{
    closeseries(islands.run);
    return populationtext(islands.run.state, ownseed(islands), recordof(islands.run));
}

// Every island's population file, one file for all of them, written by island 0.
bool savearchipelago(const std::string& path, islandrun& islands, std::string& why)
{
    const std::vector<std::string> texts = islands.link->gathertext(islandtext(islands));
    return islands.island != 0 || writewhole(path, islandstext(texts), filemode::binary, why);
}

// Island 0's progress speaks for the archipelago: every island's best and the time its
// own generations took, without the waits, so the slowest island is the one the ring waits for.
progressreading archipelagoreading(const islandrun& islands, double busy)
{
    const std::vector<islandresult> all =
        islands.link->latestresults(islandresult{rankedrecord(islands.run.state, 0).fitness, 0.0, 0.0, busy, 0, {}});
    progressreading reading;
    reading.bestisland = bestisland(all);
    reading.best = all[reading.bestisland].fitness;
    reading.slowestisland = 0;
    for (std::size_t i = 1; i < all.size(); ++i)
        if (all[i].seconds > all[reading.slowestisland].seconds)
            reading.slowestisland = static_cast<int>(i);
    return reading;
}

void evolveisland(const evolveoptions& options, islandrun& islands)
{
    evolverun& run = islands.run;
    startrun(islands.options, run, ownseed(islands));
    ::run& r = run.state;
    run.started = r.iterations;
    progress bar;
    if (islands.island == 0 && !options.quiet)
        bar = startprogress(options.generations, run.seed, options.progress);
    double busy = 0.0;
    const bool history = !options.history.empty();
    // Every island keeps its series: the plot draws the best island's, the files keep all.
    run.tracked = !options.plot.empty() || !options.save.empty() || !options.checkpoint.empty();
    if (run.tracked)
        run.series = run.loaded.hasseries ? run.loaded.series : makehistoryseries(seriescapacity);
    closeseries(run);
    if (history && !islands.historycontinued)
        addhistoryrow(islands.rows, currenthistoryrow(r));
    std::string why;
    // A stretch of time ends on each island's own clock; the islands agree on it where they
    // agree on an interrupt, so that all write together.
    const bool checkpointed = !options.checkpoint.empty();
    const bool timed = options.checkpointevery.generations == 0;
    run.checkpoints = startcheckpointclock(options.checkpointevery);
    islands.started = std::chrono::steady_clock::now();
    for (run.done = 0; run.done < options.generations;) {
        if (run.done % stopevery == 0) {
            if (islands.link->stopshere(run.done))
                break;
            if (!options.quiet)
                showprogress(bar, run.done, archipelagoreading(islands, busy));
        }
        if (migrationdue(r, islands.islands, options.migrateevery, options.migrants))
            migrate(options, islands);
        const auto began = std::chrono::steady_clock::now();
        nextgeneration(r);
        keepteam(*r.crew);
        busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        run.done += 1;
        const bool kept = history && r.iterations % options.historyevery == 0;
        const bool taken = run.tracked && seriestakes(run.series, r.iterations);
        if (kept || taken) {
            const historyrow row = currenthistoryrow(r);
            if (kept)
                addhistoryrow(islands.rows, row);
            if (taken)
                addtoseries(run.series, row);
        }
        if (history && run.done % historyblock == 0)
            sendrows(islands);
        const bool due = checkpointed &&
                         (timed ? run.done % stopevery == 0 &&
                                      islands.link->highest(checkpointdue(run.checkpoints, r.iterations) ? 1 : 0) == 1
                                : checkpointdue(run.checkpoints, r.iterations));
        if (due) {
            notecheckpoint(run, bar, savearchipelago(options.checkpoint, islands, why), why);
            markcheckpoint(run.checkpoints, r.iterations);
        }
    }
    if (!options.quiet)
        showprogress(bar, run.done, archipelagoreading(islands, busy));
    if (history)
        sendrows(islands);
    if (checkpointed && finalcheckpointdue(run.checkpoints, r.iterations))
        notecheckpoint(run, bar, savearchipelago(options.checkpoint, islands, why), why);
    run.interrupted = islands.link->agreedinterruption();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - islands.started).count();
    endprogress(bar);
}

// The best island's population file moves to island 0, which takes its place: records,
// settings, history ring and series. False with why on island 0 if it cannot be read.
bool takeisland(int best, islandrun& islands, std::string& why)
{
    const std::vector<std::string> texts = islands.link->gathertext(islands.island == best ? islandtext(islands) : "");
    if (islands.island != 0)
        return true;
    savedrun taken;
    if (!parsepopulation(texts[best], taken, why))
        return false;
    applypopulation(taken, islands.run.state);
    if (taken.hasseries)
        islands.run.series = taken.series;
    return true;
}

islandresult resultof(const islandrun& islands)
{
    const chrome& best = rankedrecord(islands.run.state, 0);
    return islandresult{best.fitness,        best.anglefit,    best.lengthfit,
                        islands.run.seconds, ownseed(islands), islands.run.state.settings};
}

// Island 0's outputs from the island its run holds (shown, as the plot's title names it)
// and the results of the islands it heard from: the writers of a run without islands, and
// the summaries of an archipelago. With own, --save is island 0's own population file.
int writeislandoutputs(const evolveoptions& options, islandrun& islands, const std::vector<islandresult>& results,
                       const std::string& shown, bool own, const islandsilence* silence)
{
    evolverun& run = islands.run;
    evolveoptions plain = options;
    if (!own)
        plain.save.clear();
    plain.summary.clear();
    plain.plot.clear();
    std::vector<std::string> failures = writeoutputs(plain, run);
    std::string why;
    if (!options.plot.empty() && !writeplotfile(options, run, plotpageof(options, run, shown), why))
        failures.push_back("--plot: " + why);
    runsummary summary = summaryof(options, run);
    summary.seconds = islandseconds(results);
    if (!options.summary.empty()) {
        wholefile out;
        if (!openwhole(out, options.summary, filemode::text, why)) {
            failures.push_back("--summary: " + why);
        } else {
            writeislandsummary(out.file, options, summary, run.state, results, islands.islands, silence);
            if (!commitwhole(out, why))
                failures.push_back("--summary: " + why);
        }
    }
    for (const std::string& failure : failures)
        complain(failure);
    std::FILE* const out = summarystream(options);
    printislandsummary(out, options, summary, results, islands.islands, silence);
    const bool printed = std::fflush(out) == 0 && std::ferror(out) == 0;
    if (run.interrupted)
        return interruptedstatus(run.interrupted);
    return failures.empty() && printed ? 0 : 1;
}

// The dump, the OBJ file, the JSON summary and the plot show the island with the overall
// best: it moves to island 0, whose own population has been saved by then.
int finishislands(const evolveoptions& options, islandrun& islands)
{
    evolverun& run = islands.run;
    const std::vector<islandresult> results = islands.link->shareresults(resultof(islands));
    std::string why;
    if (!options.save.empty()) {
        islands.saved = savearchipelago(options.save, islands, why);
        if (!islands.saved)
            run.failures.push_back("--save: " + why);
    }
    const int best = bestisland(results);
    const bool shown =
        !options.dump.empty() || !options.obj.empty() || !options.summary.empty() || !options.plot.empty();
    bool taken = true;
    if (shown && best != 0)
        taken = takeisland(best, islands, why);
    if (islands.island != 0)
        return 0;
    if (!taken) {
        complain("island " + std::to_string(best) + "'s population: " + why);
        return 1;
    }
    const std::string where = islands.islands > 1
                                  ? ", island " + std::to_string(best) + " of " + std::to_string(islands.islands)
                                  : std::string();
    return writeislandoutputs(options, islands, results, where, false, nullptr);
}

struct lastwords {
    const evolveoptions& options;
    islandrun& islands;
};

// Island 0 on a silent island: every output from its own island alone (--save its own
// population file, unless every island's is written already), and the history rows the
// islands had sent; the last checkpoint holds the whole archipelago to resume.
void writealone(void* context, const islandsilence& silence)
{
    const lastwords& words = *static_cast<const lastwords*>(context);
    islandrun& islands = words.islands;
    islands.run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - islands.started).count();
    const std::string shown = ", island 0 of " + std::to_string(islands.islands) + ", ended on a timeout";
    writeislandoutputs(words.options, islands, {resultof(islands)}, shown, !islands.saved, &silence);
    complain(std::string("island 0 wrote the outputs of its own island (") +
             (islands.saved ? "--save holds every island" : "--save holds it alone") +
             "; the last checkpoint holds every island), the history as far as every island had sent it");
}

}  // namespace

int runisland(const evolveoptions& options, const islandlink& link, team& crew)
{
    islandrun islands;
    islands.link = &link;
    islands.island = link.number();
    islands.islands = link.count();
    islands.run.state.crew = &crew;
    int status = 2;
    lastwords words{options, islands};
    if (prepareislands(options, islands)) {
        if (islands.island == 0)
            link.onsilence(writealone, &words);
        evolveisland(options, islands);
        status = finishislands(options, islands);
        // The outputs are written: a silence from now on has nothing more to save.
        link.onsilence(nullptr, nullptr);
    } else if (islands.run.history.file) {
        discardwhole(islands.run.history);
    }
    return link.highest(status);
}
