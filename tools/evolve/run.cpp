// The order of work is the one --help documents; random numbers are drawn only by the
// randomize step and the generations, so outputs depend on seed and settings alone.
#include "tools/evolve/run.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <random>
#include <system_error>

#include "runtime/cpus.h"
#include "runtime/startteam.h"
#include "engine/dump.h"
#include "engine/fitness.h"
#include "engine/generation.h"
#include "engine/population.h"
#include "engine/random.h"
#include "engine/restart.h"
#include "formats/populationfile.h"
#include "geometry/settings.h"
#include "tools/evolve/history.h"
#include "storage/interrupt.h"
#include "tools/evolve/objfile.h"
#include "tools/evolve/outputfile.h"
#include "tools/evolve/plot.h"
#include "tools/evolve/progress.h"
#include "tools/evolve/settingstext.h"
#include "tools/evolve/summary.h"

namespace {

// Carries a run from its options to its output files and closing line, with evolverun holding what
// the steps share: the engine's state, seed, open history, series, and counts of work and
// failures. preparerun makes every check that can refuse the run and leaves the history open with
// the seed chosen; evolve then loads the state and runs the generations, feeding history, series
// and checkpoints as it goes. writeoutputs comes last, because it commits that history and reads
// the final state. Problems before the run stop it with a message, while those met when writing
// are gathered so that the other outputs still get written.
struct namedoutput {
    const char* option;
    const std::string* path;
};

// The pointers lead into options, so the list must not outlive it. checkoutputs and summarystream
// both walk this list: an output left out of it would escape the clash check and the search for
// standard output.
std::vector<namedoutput> outputsof(const evolveoptions& options)
{
    return {{"--dump", &options.dump},       {"--history", &options.history}, {"--obj", &options.obj},
            {"--summary", &options.summary}, {"--save", &options.save},       {"--checkpoint", &options.checkpoint},
            {"--plot", &options.plot}};
}

}  // namespace

// Compares the paths first and asks the writer about each one afterwards, so a clash between two
// options is reported ahead of a path that cannot be written. Since "-" equals "-", at most one
// output can go to standard output.
bool checkoutputs(const evolveoptions& options, std::string& message)
{
    // Each checkpoint replaces the last: on standard output they would run together.
    if (options.checkpoint == "-") {
        message = "--checkpoint: a checkpoint is a file to load again, not standard output";
        return false;
    }
    const std::vector<namedoutput> outputs = outputsof(options);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].path->empty())
            continue;
        // Looking only at earlier entries meets each pair once and blames the later option: with
        // --dump and --obj both on a.txt, the message names --obj and says the file is also that
        // of --dump.
        for (std::size_t j = 0; j < i; ++j)
            if (!outputs[j].path->empty() && samefile(*outputs[i].path, *outputs[j].path)) {
                message = std::string(outputs[i].option) + ": '" + *outputs[i].path + "' is also the file of " +
                          outputs[j].option;
                return false;
            }
    }
    std::string why;
    for (const namedoutput& output : outputs)
        if (!output.path->empty() && !checkwhole(*output.path, why)) {
            message = std::string(output.option) + ": " + why;
            return false;
        }
    return true;
}

namespace {

// The text goes through %s, so a percent sign in a path or reason prints as it stands.
void say(const std::string& line)
{
    std::fprintf(stderr, "formwright-evolve: %s\n", line.c_str());
}

// Writes one output whole through write(file); a failure adds "option: reason", a
// notice from the writer is said.
template <typename Write>
void writeoutput(const char* option, const std::string& path, Write write, std::vector<std::string>& failures)
{
    std::string why, notice;
    if (path.empty())
        return;
    if (!writeoutputfile(path, write, why, notice))
        failures.push_back(std::string(option) + ": " + why);
    else if (!notice.empty())
        say(std::string(option) + ": " + notice);
}

// Overrides only the settings whose options were given; the others keep what the restart or the
// loaded population left.
void applysettings(const evolveoptions& options, settingvalues& s)
{
    if (options.offset)
        s.length = *options.offset;
    if (options.mutation)
        s.mutation = *options.mutation;
    // One factor given alone sets the other to its complement: an angle factor of 0.7 makes the
    // length factor 0.3. With both given, each is taken as it stands, so 0.7 and 0.4 stay 0.7 and
    // 0.4. The length option must come second, to replace the complement just computed.
    if (options.anglefactor) {
        s.factor_angle = *options.anglefactor;
        s.factor_length = 1.0 - s.factor_angle;
    }
    if (options.lengthfactor) {
        s.factor_length = *options.lengthfactor;
        if (!options.anglefactor)
            s.factor_angle = 1.0 - s.factor_length;
    }
    if (options.cross)
        s.cross = *options.cross;
    if (options.mutants)
        s.mutants = *options.mutants;
}

}  // namespace

// May be called repeatedly; evolve calls it before the first generation, while a new series is
// still empty, and that call fixes the start. A loaded series with rows but no start keeps its
// negative start, which plotpageof takes as unknown.
void closeseries(evolverun& run)
{
    if (!run.tracked)
        return;
    // A series begun with this stretch learns where the run began.
    if (!run.series.any && run.series.start < 0) {
        run.series.start = run.started;
        run.series.randomized = run.randomized;
    }
    closeseries(run.series, run.state);
}

// The record points at the run's own series, so it must be used while the run lives; a null
// pointer says that no series was tracked.
filerecord recordof(const evolverun& run)
{
    return {run.tracked ? &run.series : nullptr, run.loaded.kept};
}

// The title names what repeats the run: the seed, the generations and every setting.
plotpage plotpageof(const evolveoptions& options, const evolverun& run, const std::string& where)
{
    plotpage page;
    page.width = options.plotsize.width;
    page.height = options.plotsize.height;
    page.svg = wantssvg(options.plot);
    if (options.plotrange)
        page.range = plotrange{options.plotrange->first, options.plotrange->second};
    page.from = options.plotfrom;
    page.to = options.plotto;
    // A series that knows where the run began titles a resumed run's chart as the unbroken
    // run's (a population randomized again on the way named too); one that does not, from
    // its first row and this stretch.
    const historyseries& series = run.series;
    const bool known = run.tracked && series.start >= 0;
    // A series begun at 0 and resumed at 500 for 250 generations gives "0 to 750". With no known
    // start, a first row at 300 and a stretch started at 500 give 300, the earlier of the two.
    const int first = known        ? series.start
                      : series.any ? std::min(run.started, series.rows.front().generation)
                                   : run.started;
    const bool randomizedfirst = known ? series.randomized : options.randomize;
    char randomized[64] = "";
    // Needed only when the randomizing happened later than the series' start; at the start itself,
    // "randomized first" already says it.
    if (known && options.randomize && run.started != series.start)
        std::snprintf(randomized, sizeof randomized, ", randomized at generation %d", run.started);
    char line[256];
    std::snprintf(line, sizeof line, "formwright-evolve: seed %u%s, generations %d to %d%s%s%s", run.seed,
                  where.c_str(), first, run.started + run.done, randomizedfirst ? ", randomized first" : "", randomized,
                  run.interrupted ? " (interrupted)" : "");
    page.title = line;
    page.subtitle = settingstext(run.state.settings);
    return page;
}

// The page is made before the other overload closes the series, so its title relies on an earlier
// closeseries, such as evolve's, to have set the start.
bool writeplotfile(const evolveoptions& options, evolverun& run, std::string& why)
{
    return writeplotfile(options, run, plotpageof(options, run), why);
}

bool writeplotfile(const evolveoptions& options, evolverun& run, const plotpage& page, std::string& why)
{
    closeseries(run);
    const std::string bytes = drawplot(run.series, page);
    // An empty result is drawplot's sign of failure; stopping here keeps an empty file from being
    // written as the chart.
    if (bytes.empty()) {
        why = "cairo could not draw the chart";
        return false;
    }
    return writewhole(options.plot, bytes, filemode::binary, why);
}

objheader objheaderof(const evolverun& run)
{
    return objheader{run.seed, run.state.iterations};
}

namespace {

// Closes the series before saving so that the file's record matches the state saved with it. A
// failure is only noted, and the run goes on.
void writecheckpoint(const evolveoptions& options, evolverun& run, const progress& bar)
{
    std::string why, notice;
    closeseries(run);
    const bool written = savepopulation(run.state, options.checkpoint, run.seed, why, notice, recordof(run));
    notecheckpoint(run, bar, written, why);
    if (!notice.empty())
        say("--checkpoint: " + notice);
}

}  // namespace

// A request for more threads than processors is reported when tell is set, but does not fail by
// itself; only startteam decides that. Zero threads asks for autoteam.
bool startrunteam(const evolveoptions& options, team& crew, std::string& message, bool tell)
{
    const int cpus = availablecpus();
    if (tell && options.threads > cpus)
        std::fprintf(stderr, "formwright-evolve: --threads %d: this process may run on %d processor%s; %d thread%s\n",
                     options.threads, cpus, cpus == 1 ? "" : "s", cpus, cpus == 1 ? "" : "s");
    if (startteam(crew, options.threads == 0 ? autoteam : options.threads))
        return true;
    message = "--threads: cannot start " + std::to_string(options.threads) + " threads";
    return false;
}

// An explicit seed wins, then the loaded run's, then a fresh random one. The loaded seed means
// something only after readpopulation, so preparerun calls this after loading.
std::uint32_t chooseseed(const evolveoptions& options, const savedrun& loaded)
{
    if (options.seed)
        return *options.seed;
    if (!options.load.empty())
        return loaded.seed;
    return std::random_device{}();
}

// False leaves the reason in message. The crew pointer must be set before the call. The history is
// opened only after the population is loaded and its counters checked, because continuing it needs
// the loaded generation number.
bool preparerun(const evolveoptions& options, evolverun& run, std::string& message)
{
    if (!startrunteam(options, *run.state.crew, message))
        return false;
    if (!checkoutputs(options, message))
        return false;
    std::string why;
    if (!options.load.empty()) {
        if (!readpopulation(options.load, run.loaded, why)) {
            message = "--load: " + why;
            return false;
        }
        if (!checkcounters(options, run.loaded, message))
            return false;
    }
    if (!options.history.empty()) {
        if (!openwhole(run.history, options.history, filemode::text, why)) {
            message = "--history: " + why;
            return false;
        }
        if (!options.load.empty() && !continuehistory(options.history, run.loaded.iterations, options.historyevery,
                                                      run.history.file, run.historycontinued, why)) {
            // The history is already open here, so it must be discarded before giving up. No later
            // step in this function can fail, so this is the one place that needs it.
            discardwhole(run.history);
            message = "--history: " + why;
            return false;
        }
        if (!run.historycontinued)
            writehistoryheader(run.history.file);
    }
    run.seed = chooseseed(options, run.loaded);
    // Saves and checkpoints carry the series too, so it is kept even when no plot is asked for.
    run.tracked = !options.plot.empty() || !options.save.empty() || !options.checkpoint.empty();
    if (run.tracked)
        run.series = run.loaded.hasseries ? run.loaded.series : makehistoryseries(seriescapacity);
    return true;
}

bool checkcounters(const evolveoptions& options, const savedrun& loaded, std::string& message)
{
    // The records carry generation numbers of their own, so the highest of these and the run's
    // counter decides.
    int most = loaded.iterations;
    for (const chrome& c : loaded.records)
        most = c.generation > most ? c.generation : most;
    // Subtracting on the limit's side avoids overflowing the sum under test; generations must not
    // be negative. For 1000 more generations, the highest counter allowed is 2147483647 - 1000 =
    // 2147482647.
    if (most <= INT_MAX - options.generations)
        return true;
    message = "--generations: " + std::to_string(options.generations) +
              " more would take the loaded run's counters (at " + std::to_string(most) + ") past " +
              std::to_string(INT_MAX);
    return false;
}

// The order matters: the loaded population goes over the fresh restart, then an explicit seed and
// settings go over what was loaded. Randomizing comes last because it draws random numbers and
// must start from the chosen seed.
void startrun(const evolveoptions& options, evolverun& run, std::uint32_t seed)
{
    ::run& r = run.state;
    restart(r, seed);
    if (!options.load.empty())
        applypopulation(run.loaded, r);
    if (options.seed)
        r.random = seed;
    applysettings(options, r.settings);
    run.randomized = options.randomize;
    if (options.randomize)
        randgeneration(r);
}

// Counts every try, but says a reason only when it differs from the last one said: five failures
// in a row for one reason print one line, and writeoutputs later reports 5 of 5. A success in
// between does not clear the remembered reason.
void notecheckpoint(evolverun& run, const progress& bar, bool written, const std::string& why)
{
    run.checkpointtries += 1;
    if (written)
        return;
    run.checkpointfailures += 1;
    if (why == run.checkpointsaid)
        return;
    // Clears the redrawn progress line first, or the message would be printed onto its end.
    endprogress(bar);
    say("--checkpoint: " + why);
    run.checkpointsaid = why;
}

void evolve(const evolveoptions& options, evolverun& run, bool progressallowed)
{
    startrun(options, run, run.seed);
    ::run& r = run.state;
    // Read after startrun, since a loaded population brings its own generation count.
    run.started = r.iterations;

    // Without progress the bar keeps its mode off, and the calls below draw nothing.
    progress bar;
    if (progressallowed)
        bar = startprogress(options.generations, run.seed, options.progress);
    showprogress(bar, 0, progressreading{rankedrecord(r, 0).fitness});
    std::FILE* const history = run.history.file;
    // A continued history gets no starting row, just as preparerun gave it no second header.
    if (history && !run.historycontinued)
        writehistoryrow(history, r);
    // Before any generation the records hold no evaluated fit values: the series starts
    // with the first generation rather than falling to 0 (the history keeps the row).
    closeseries(run);
    const bool checkpointed = !options.checkpoint.empty();
    run.checkpoints = startcheckpointclock(options.checkpointevery);
    const auto start = std::chrono::steady_clock::now();
    // An interruption is looked at only between generations, so the one under way is finished and
    // counted, with its rows and checkpoint.
    for (run.done = 0; run.done < options.generations && !interruption();) {
        nextgeneration(r);
        keepteam(*r.crew);
        run.threads = std::max(run.threads, teamsize(*r.crew));
        run.done += 1;
        // Counted on the run's own generation number, not on this stretch: every 10 generations, a
        // run resumed at 25 writes at 30, 40 and so on. historyevery must not be zero.
        const bool kept = history && r.iterations % options.historyevery == 0;
        const bool taken = run.tracked && seriestakes(run.series, r.iterations);
        // The row is worked out only when something wants it, and once when both do.
        if (kept || taken) {
            const historyrow row = currenthistoryrow(r);
            if (kept)
                writehistoryrow(history, row);
            if (taken)
                addtoseries(run.series, row);
        }
        // Comes after the series has taken its row, so the checkpoint includes this generation.
        // The clock is marked even if writing failed, so the next try waits its turn.
        if (checkpointed && checkpointdue(run.checkpoints, r.iterations)) {
            writecheckpoint(options, run, bar);
            markcheckpoint(run.checkpoints, r.iterations);
        }
        showprogress(bar, run.done, progressreading{rankedrecord(r, 0).fitness});
    }
    if (checkpointed && finalcheckpointdue(run.checkpoints, r.iterations))
        writecheckpoint(options, run, bar);
    run.interrupted = interruption();
    // The time includes the checkpoints, the final one too, but not the loading and randomizing
    // done before the loop.
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    endprogress(bar);
}

std::vector<std::string> writeoutputs(const evolveoptions& options, evolverun& run)
{
    // Starts from the failures already noted during the run; each later one is added without
    // stopping the outputs after it.
    std::vector<std::string> failures = run.failures;
    if (run.checkpointfailures > 0)
        failures.push_back("--checkpoint: " + std::to_string(run.checkpointfailures) + " of " +
                           std::to_string(run.checkpointtries) + " checkpoints could not be written");
    writeoutput(
        "--dump", options.dump, [&](std::FILE* file) { writedump(run.state, file); }, failures);
    std::string why, notice;
    if (run.history.file) {
        const std::string historynotice = run.history.notice;
        if (!commitwhole(run.history, why))
            failures.push_back("--history: " + why);
        else if (!historynotice.empty())
            say("--history: " + historynotice);
    }
    writeoutput(
        "--obj", options.obj, [&](std::FILE* file) { writeobj(file, objheaderof(run), run.state, options.objall); },
        failures);
    // Both the save and the plot below use the series, and the plot's title reads its start.
    closeseries(run);
    if (!options.save.empty()) {
        if (!savepopulation(run.state, options.save, run.seed, why, notice, recordof(run)))
            failures.push_back("--save: " + why);
        else if (!notice.empty())
            say("--save: " + notice);
    }
    const runsummary summary = summaryof(options, run);
    writeoutput(
        "--summary", options.summary, [&](std::FILE* file) { writesummary(file, summary, run.state); }, failures);
    if (!options.plot.empty() && !writeplotfile(options, run, why))
        failures.push_back("--plot: " + why);
    return failures;
}

runsummary summaryof(const evolveoptions& options, const evolverun& run)
{
    // The values are matched by position, so their order must follow runsummary's members. Taking
    // the larger team size covers a run of no generations, in which evolve never recorded one.
    runsummary summary{
        run.seed,           options.generations, run.done,        run.interrupted != 0,
        run.seconds,        run.started,         options.threads, std::max(run.threads, teamsize(*run.state.crew)),
        options.commandline};
    summary.checkpointfailures = run.checkpointfailures;
    return summary;
}

// When an output occupies standard output, the closing line goes to stderr so that it does not mix
// with that output's contents.
std::FILE* summarystream(const evolveoptions& options)
{
    for (const namedoutput& output : outputsof(options))
        if (*output.path == "-")
            return stderr;
    return stdout;
}

// The counts and rate cover this stretch alone: 500 generations in 2 s print 250 generations/s,
// whatever generation the run was resumed at. A time of zero prints a rate of 0 instead of
// dividing by it.
void printsummary(std::FILE* out, const evolveoptions& options, const evolverun& run)
{
    const double rate = run.seconds > 0.0 ? run.done / run.seconds : 0.0;
    const chrome& best = rankedrecord(run.state, 0);
    std::fprintf(out,
                 "seed %u: %d generation%s in %.3f s (%.0f generations/s); best fitness %.8f, anglefit %.8f, "
                 "lengthfit %.8f",
                 run.seed, run.done, run.done == 1 ? "" : "s", run.seconds, rate, best.fitness, best.anglefit,
                 best.lengthfit);
    if (run.interrupted)
        std::fprintf(out, "; interrupted at generation %d of %d", run.done, options.generations);
    std::fputc('\n', out);
}
