// Each rank runs the ordinary engine on its own population: the engine's state is global
// to the process, and the process is the island. Island 0 holds the output files.
#include "tools/evolve/islands.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "engine/fitness.h"
#include "engine/generation.h"
#include "tools/evolve/islandhistory.h"
#include "tools/evolve/islandmigration.h"
#include "tools/evolve/islandring.h"
#include "tools/evolve/islandseed.h"
#include "tools/evolve/outputfile.h"
#include "tools/evolve/progress.h"
#include "tools/evolve/run.h"

namespace {

// Rows travel to island 0 in blocks of this many generations, so no island holds more.
constexpr int historyblock = 100;

struct islandrun {
    evolverun run;  // on island 0, the history file; everywhere, the run's seed
    int island = 0, islands = 1;
    std::string rows;  // history rows not yet sent to island 0
};

void complain(const std::string& message)
{
    std::fprintf(stderr, "formwright-evolve: %s\n", message.c_str());
}

// Every rank checks what it can; island 0 also the output files, which only it writes.
bool prepareislands(const evolveoptions& options, islandrun& islands)
{
    std::string message;
    bool ok = true;
    try {
        setevalthreads(options.threads);
    } catch (const std::system_error&) {
        message = "--threads: cannot start " + std::to_string(options.threads) + " threads";
        ok = false;
    }
    if (ok && islands.island == 0) {
        ok = checkoutputs(options, message);
        std::string why;
        if (ok && !options.history.empty()) {
            ok = openoutput(islands.run.history, options.history, why);
            if (ok)
                std::fputs(islandhistoryheader().c_str(), islands.run.history.file);
            else
                message = "--history: " + why;
        }
    }
    if (!ok)
        complain(message);
    return allagree(ok);
}

void sendrows(islandrun& islands)
{
    const std::vector<std::string> rows = gathertext(islands.rows);
    islands.rows.clear();
    if (islands.island == 0)
        writeislandrows(islands.run.history.file, rows);
}

void migrate(int migrants)
{
    static chrome arrivals[population / 2];
    rankpopulation();
    exchangemigrants(migrants, arrivals);
    takemigrants(arrivals, migrants);
}

void evolveisland(const evolveoptions& options, islandrun& islands)
{
    startrun(options, islandseed(islands.run.seed, islands.island));
    progress bar;
    if (islands.island == 0)
        bar = startprogress(options.generations, islands.run.seed);
    const bool history = !options.history.empty();
    const auto start = std::chrono::steady_clock::now();
    for (int done = 1; done <= options.generations; ++done) {
        if (migrationdue(islands.islands, options.migrateevery, options.migrants))
            migrate(options.migrants);
        nextgeneration();
        if (history) {
            addhistoryrow(islands.rows);
            if (done % historyblock == 0 || done == options.generations)
                sendrows(islands);
        }
        if (bar.shown)
            showprogress(bar, done);
    }
    islands.run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    endprogress(bar);
}

int bestisland(const std::vector<islandresult>& results)
{
    int best = 0;
    for (int i = 1; i < static_cast<int>(results.size()); ++i)
        if (results[i].fitness > results[best].fitness)
            best = i;
    return best;
}

// The slowest island's time stands for the run: the ring waits for it at every migration.
void printislandsummary(std::FILE* out, const evolveoptions& options, const islandrun& islands,
                        const std::vector<islandresult>& results, int best)
{
    double seconds = 0.0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const islandresult& r = results[i];
        std::fprintf(out, "island %zu (seed %u): best fitness %.8f, anglefit %.8f, lengthfit %.8f\n", i, r.seed,
                     r.fitness, r.anglefit, r.lengthfit);
        seconds = r.seconds > seconds ? r.seconds : seconds;
    }
    const double rate = seconds > 0.0 ? options.generations / seconds : 0.0;
    const islandresult& b = results[best];
    std::fprintf(out,
                 "seed %u: %d island%s, %d generation%s in %.3f s (%.0f generations/s per island, %.0f in all); "
                 "best fitness %.8f on island %d, anglefit %.8f, lengthfit %.8f\n",
                 islands.run.seed, islands.islands, islands.islands == 1 ? "" : "s", options.generations,
                 options.generations == 1 ? "" : "s", seconds, rate, rate * islands.islands, b.fitness, best,
                 b.anglefit, b.lengthfit);
}

// The dump and the OBJ file show the island with the overall best: it moves to island 0,
// whose own population is no longer needed, and the writers of a plain run take it there.
int finishislands(const evolveoptions& options, islandrun& islands)
{
    const chrome& mine = chromes[0];
    const islandresult result{mine.fitness, mine.anglefit, mine.lengthfit, islands.run.seconds,
                              islandseed(islands.run.seed, islands.island)};
    const std::vector<islandresult> results = shareresults(result);
    const int best = bestisland(results);
    if (!options.dump.empty() || !options.obj.empty()) {
        sendpopulation(best);
        if (islands.island == 0)
            invalidatefits();
    }
    if (islands.island != 0)
        return 0;
    const auto failures = writeoutputs(options, islands.run);
    for (const std::string& failure : failures)
        complain(failure);
    printislandsummary(stdout, options, islands, results, best);
    return failures.empty() ? 0 : 1;
}

}  // namespace

int runislands(const evolveoptions& options)
{
    joinislands();
    islandrun islands;
    islands.island = islandnumber();
    islands.islands = islandcount();
    int status = 2;
    if (prepareislands(options, islands)) {
        islands.run.seed = sharedseed(options.seed ? *options.seed : static_cast<std::uint32_t>(std::time(nullptr)));
        evolveisland(options, islands);
        status = finishislands(options, islands);
    } else if (islands.run.history.file) {
        discardoutput(islands.run.history);
    }
    status = sharedstatus(status);
    leaveislands();
    return status;
}
