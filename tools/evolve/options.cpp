// formwright-evolve's options, each declared once for CLI11: the declaration checks the
// value, stores it and gives the option's entry in --help.
#include "tools/evolve/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "commandline/arguments.h"
#include "commandline/help.h"
#include "commandline/values.h"
#include "engine/population.h"
#include "geometry/settings.h"

namespace {

// For defaults shown in the help: %g drops trailing zeros and keeps six significant digits, so
// 60.0 becomes "60". Even a negative number with a three-digit exponent fits easily in the 32
// bytes.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// LO:HI, two finite numbers with LO below HI; the message is empty when the text is one.
std::string readrange(const std::string& text, std::pair<double, double>& range)
{
    // The split is at the first colon. In "0:1:2" the second part is "1:2", where the conversion
    // stops at the colon short of the end, so the text is refused.
    const std::size_t colon = text.find(':');
    const auto real = [](const std::string& part, double& value) {
        const char* end = part.data() + part.size();
        // from_chars takes no leading space or plus sign and ignores the locale, so the decimal
        // sign is a point everywhere. Comparing stop with end refuses trailing text such as "1x";
        // isfinite is needed because from_chars also reads "inf" and "nan" as numbers.
        const auto [stop, error] = std::from_chars(part.data(), end, value);
        return !part.empty() && stop == end && error == std::errc() && std::isfinite(value);
    };
    // The npos test must come first: npos + 1 wraps to 0, and without the test a text with no
    // colon would be read whole as HI. range may already be partly written when a message is
    // returned, so callers must not use it then.
    if (colon == std::string::npos || !real(text.substr(0, colon), range.first) ||
        !real(text.substr(colon + 1), range.second))
        return "'" + text + "' is not LO:HI";
    // Equal ends are refused as well: "1:1" would give an axis of no length.
    if (!(range.first < range.second))
        return text + ": LO is not below HI";
    // An empty string is how a CLI11 validator reports success, so this result can be handed back
    // from a check unchanged.
    return {};
}

// A:B, generation counts 0 to 2147483647 with A below B; either may be left out, not both.
std::string readstretch(const std::string& text, std::optional<int>& from, std::optional<int>& to)
{
    const std::size_t colon = text.find(':');
    const auto whole = [](const std::string& part, std::optional<int>& value) {
        // A missing end is valid and clears its bound: "1500:" gives from 1500 and leaves to
        // unset, whatever it held before.
        if (part.empty()) {
            value.reset();
            return true;
        }
        int number = 0;
        const char* end = part.data() + part.size();
        const auto [stop, error] = std::from_chars(part.data(), end, number);
        // Stored before the tests below, so a bad part leaves a value behind; only an empty
        // message makes from and to usable. from_chars accepts a minus sign, hence the test for
        // numbers below 0, and it reports 2147483648 as out of range instead of wrapping.
        value = number;
        return stop == end && error == std::errc() && number >= 0;
    };
    // Both parts of a lone ":" are empty and pass one by one, so the last condition is what
    // refuses it.
    if (colon == std::string::npos || !whole(text.substr(0, colon), from) || !whole(text.substr(colon + 1), to) ||
        (!from && !to))
        return "'" + text + "' is not A:B, A: or :B";
    // The order can be tested only when both ends are given. Equal ends are refused, so a stretch
    // spans at least one step: "500:501" passes and "500:500" does not.
    if (from && to && *from >= *to)
        return text + ": A is not below B";
    return {};
}

// How long, from which seed and on how many threads.
void declarerun(CLI::App& app, evolveoptions& options)
{
    // CLI11 runs check and each in the order they are added and stops at the first refusal, so the
    // lambda sees only text that has passed and converts it without handling errors. The same
    // holds for the declarations below. The lambdas keep a reference to options, which must
    // therefore outlive the parsing. The default in the description is read from options at this
    // moment, so the help is right only if options still holds its initial values.
    addvalue(app, "-g,--generations", "N",
             "generations to run, 0 to 2147483647 (default " + std::to_string(options.generations) + ")")
        ->check(wholenumber(0, INT_MAX))
        ->each([&options](const std::string& text) { options.generations = static_cast<int>(wholeof(text)); });
    // Stored in an optional, so that a seed of 0 given by the user stays distinct from no seed at
    // all.
    addvalue(app, "-s,--seed", "S",
             "seed of the random generator, 0 to 4294967295 (default: the system's entropy source, or with "
             "--load the loaded run's random state goes on)")
        ->check(wholenumber(0, UINT32_MAX))
        ->each([&options](const std::string& text) { options.seed = static_cast<std::uint32_t>(wholeof(text)); });
    app.add_flag("-r,--randomize", options.randomize, "randomize the population before the first generation (key R)");
}

// The settings the keys change, with the bounds the keys hold them to; the offset has none.
void declaresettings(CLI::App& app, evolveoptions& options)
{
    // offsetlow and offsethigh are the two infinities, so the range itself turns no number away.
    addvalue(app, "-l,--offset", "L",
             "the offset the faces should stand off the source (default " + number(startvalues.length) +
                 "; keys B and N); the length fit still counts displacements only below 0.2")
        ->check(realnumber(offsetlow, offsethigh))
        ->each([&options](const std::string& text) { options.offset = realof(text); });
    addvalue(app, "-m,--mutation", "M",
             "chance of a mutation in percent, 0 to 100 (default " + std::to_string(startvalues.mutation) +
                 "; keys Y and U)")
        ->check(wholenumber(mutationlow, mutationhigh))
        ->each([&options](const std::string& text) { options.mutation = static_cast<int>(wholeof(text)); });
    // Only the factor given is stored. The other optional stays unset, which lets a reader of
    // options tell one given factor from two; the complement, such as 0.3 beside 0.7, is not
    // worked out here.
    addvalue(app, "-a,--angle-factor", "A",
             "weight of the angle fit, 0 to 1 (default " + number(startvalues.factor_angle) +
                 "; keys H and J); the length factor becomes 1 - A")
        ->check(realnumber(factorlow, factorhigh))
        ->each([&options](const std::string& text) { options.anglefactor = realof(text); });
    addvalue(app, "--length-factor", "L", "weight of the length fit, 0 to 1; alone, the angle factor becomes 1 - L")
        ->check(realnumber(factorlow, factorhigh))
        ->each([&options](const std::string& text) { options.lengthfactor = realof(text); });
    // The check leaves only two words, so whatever is not "swap" is "blend"; a third word added to
    // the list would need a change to the comparison too. --mutate below works the same way.
    addvalue(app, "-c,--cross", "swap|blend",
             std::string("crossover (default ") + (startvalues.cross ? "swap" : "blend") + "; key G)")
        ->check(oneword({"swap", "blend"}))
        ->each([&options](const std::string& text) { options.cross = text == "swap"; });
    addvalue(app, "-M,--mutate", "simple|depth",
             std::string("mutation (default ") + (startvalues.mutants ? "simple" : "depth") + "; key F)")
        ->check(oneword({"simple", "depth"}))
        ->each([&options](const std::string& text) { options.mutants = text == "simple"; });
    addvalue(app, "-t,--threads", "N|auto",
             "threads evolving the population, 1 to " + std::to_string(maxthreads) +
                 ", or auto (the default): one per processor the run may use and other work leaves free, as that "
                 "work comes and goes, and one alone whenever a team does not beat it; no result depends on it")
        ->check(wholenumberorword(1, maxthreads, "auto"))
        ->each([&options](const std::string& text) {
            // 0 lies outside the accepted range of 1 to maxthreads, so it can stand for auto
            // without clashing with a count the user gives.
            options.threads = text == "auto" ? 0 : static_cast<int>(wholeof(text));
        });
}

// into is itself a reference, so the lambda refers to the caller's string and stays valid after
// this function returns. That string must live until the arguments have been parsed.
CLI::Option* addfile(CLI::App& app, const std::string& names, const std::string& description, std::string& into)
{
    return addvalue(app, names, "FILE", description)->check(filename())->each([&into](const std::string& text) {
        into = text;
    });
}

// The outputs, and the population file a run starts from.
void declareoutputs(CLI::App& app, evolveoptions& options)
{
    addfile(app, "-d,--dump", "write the population dump, as key D writes it", options.dump);
    addfile(app, "-H,--history",
            "write a CSV file with a row for the generation the run starts from and one per generation: "
            "generation, fitness, anglefit and lengthfit of the record at rank 251 (what the diagram plots), the "
            "same three of the best record, then the population's mean, standard deviation and worst fitness, the "
            "records evaluated, and the genes' diversity (their mean distance from the centroid); with --load, a "
            "FILE the earlier stretch of the run wrote goes on: the new rows are added after its last, which must be "
            "the loaded generation's",
            options.history);
    // The lower bound is 1 because N serves as a divisor; 0 would have no multiples to keep but
    // generation 0.
    addvalue(app, "--history-every", "N", "keep only the rows of generations divisible by N")
        ->check(wholenumber(1, INT_MAX))
        ->each([&options](const std::string& text) { options.historyevery = static_cast<int>(wholeof(text)); });
    addfile(app, "-o,--obj", "write the best individual as a Wavefront OBJ file", options.obj);
    app.add_flag("--obj-all", options.objall, "with --obj, also write the source and the target");
    addfile(app, "--summary",
            "write a JSON summary (format formwright-summary, version 1): program and version, seed, settings, "
            "start generation, generations asked and done, interrupted, threads, time, speed, the best record's "
            "fit values and the command line",
            options.summary);
    addfile(app, "--save",
            "write the population file at the end (also after an interrupt): settings, generation count, random "
            "state, every record, the history ring, the seed and the run's whole history, thinned to at most 2048 "
            "generations",
            options.save);
    addfile(app, "--load",
            "start from a population file; its settings hold unless given as options, the generation count goes "
            "on",
            options.load);
    addfile(app, "--checkpoint",
            "write the population file as the run goes (see --checkpoint-every) and at its end (also after an "
            "interrupt)",
            options.checkpoint);
    addvalue(app, "--checkpoint-every", "T|N",
             "for --checkpoint: after each stretch of time T, a number followed by s, m or h (30s, 5m, 2h; at "
             "most a week), or at every generation of the run's count divisible by N (default " +
                 checkpointintervaltext(options.checkpointevery) + ")")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The check parses into a throwaway interval, so a refused text leaves the default
                // in options.checkpointevery untouched.
                checkpointinterval interval;
                std::string why;
                return readcheckpointinterval(text, interval, why) ? std::string() : why;
            },
            ""))
        ->each([&options](const std::string& text) {
            // The text is parsed a second time, now into options. It has passed the check already,
            // so the result and why are ignored.
            std::string why;
            readcheckpointinterval(text, options.checkpointevery, why);
        });
    addfile(app, "-p,--plot",
            "draw a chart of the run: best, rank-251 and mean fitness and rank 251's angle and length fits over "
            "the generations, and the genes' diversity; the axis fits the values; SVG if FILE ends in .svg, else PNG",
            options.plot);
    addvalue(app, "--plot-size", "WxH",
             "the chart's size in pixels, each side " + std::to_string(minpixelside) + " to " +
                 std::to_string(maxpixelside) + " (default " + pixelsizetext(options.plotsize) + ")")
        ->check(sizevalue())
        ->each([&options](const std::string& text) { options.plotsize = pixelsizeof(text); });
    addvalue(app, "--plot-range", "LO:HI",
             "fix the chart's fit value axis from LO to HI (0:1 shows the whole scale); by default it fits the "
             "values drawn")
        ->check(CLI::Validator(
            [](std::string& text) {
                // As with the checkpoint interval, a trial parse only for its message; the range
                // is thrown away.
                std::pair<double, double> range;
                return readrange(text, range);
            },
            ""))
        ->each([&options](const std::string& text) {
            // Read into a local pair first because plotrange is an optional that must hold a value
            // only when the option was given; unset, it means an axis fitted to the values. "0:1"
            // stores the pair 0 and 1.
            std::pair<double, double> range;
            readrange(text, range);
            options.plotrange = range;
        });
    addvalue(app, "--plot-generations", "A:B",
             "draw only generations A to B, the axis fitting them; either may be left out (1500: from 1500 to "
             "the end)")
        ->check(CLI::Validator(
            [](std::string& text) {
                // Scratch bounds again. The second parse below writes plotfrom and plotto
                // directly, and an end left out stays unset there.
                std::optional<int> from, to;
                return readstretch(text, from, to);
            },
            ""))
        ->each([&options](const std::string& text) { readstretch(text, options.plotfrom, options.plotto); });
    // Both flags are accepted by the parser; checkcompanions refuses them together afterwards.
    app.add_flag("-q,--quiet", options.quiet, "no progress line");
    app.add_flag("--progress", options.progress, "plain progress lines also at the start and the end");
}

// The archipelago's shape, timing and size. At most half the population migrates: the
// worse half is what a generation replaces anyway.
void declareislands(CLI::App& app, evolveoptions& options)
{
    app.add_flag("--islands", options.islands,
                 "run one island per MPI rank (mpirun -n K ...): each a population of its own, seeded from the "
                 "seed and its number; island 0 keeps the seed, so one island gives the results of a run without "
                 "--islands");
    // The range starts at 1 because 0 is the stored value for no local islands, so an explicit 0
    // is refused and not taken as a run without them.
    addvalue(app, "--local-islands", "N",
             "run N islands, 1 to " + std::to_string(maxlocalislands) +
                 ", as threads of this process, without MPI: the results of --islands on N ranks byte for byte; "
                 "--threads is then each island's team (auto: one thread each)")
        ->check(wholenumber(1, maxlocalislands))
        ->each([&options](const std::string& text) { options.localislands = static_cast<int>(wholeof(text)); });
    addvalue(app, "--migrate-every", "G",
             "with --islands, send migrants after every G-th generation, 0 (never) to 2147483647 (default " +
                 std::to_string(options.migrateevery) + ")")
        ->check(wholenumber(0, INT_MAX))
        ->each([&options](const std::string& text) { options.migrateevery = static_cast<int>(wholeof(text)); });
    // The check bounds M for a single sender. How many records arrive in all also depends on the
    // topology and the number of islands, which are not looked at here.
    addvalue(app, "--migrants", "M",
             "with --islands, copies of M records go to each island the topology names and replace its worst, M "
             "from each sender, 0 to " +
                 std::to_string(population / 2) + " arriving in all (default " + std::to_string(options.migrants) + ")")
        ->check(wholenumber(0, population / 2))
        ->each([&options](const std::string& text) { options.migrants = static_cast<int>(wholeof(text)); });
    addvalue(app, "--topology", "ring|full|random",
             "with --islands, where migrants go: the next island (the default), every other island, or one other "
             "island drawn at each migration from the seed")
        ->check(oneword({"ring", "full", "random"}))
        ->each([&options](const std::string& text) {
            // With the words limited to three by the check, the last branch needs no test of its
            // own. A new topology needs its word in the check and a branch here, or it would be
            // stored as random.
            options.shape = text == "ring" ? topology::ring : text == "full" ? topology::full : topology::random;
        });
    addvalue(app, "--migrate-policy", "best|random",
             "with --islands, which records leave: the best (the default), or records drawn from the whole "
             "population from the seed")
        ->check(oneword({"best", "random"}))
        ->each([&options](const std::string& text) {
            options.policy = text == "best" ? migratepolicy::best : migratepolicy::random;
        });
    addvalue(app, "--island-timeout", "SECONDS",
             "with --islands, the longest an island waits for another, 0.1 to 86400 (default " +
                 number(options.islandtimeout) +
                 "); then it names the silent island and ends the run, exit status 1, the last checkpoint whole; "
                 "island 0, whose wait is 2 s shorter than the others', first writes every output from its own island")
        ->check(realnumber(0.1, 86400.0))
        ->each([&options](const std::string& text) { options.islandtimeout = realof(text); });
    addfile(app, "--island-settings",
            "with --islands, each island's own settings: a JSON list of one object per island, each naming some "
            "of offset, mutation, angle_factor, length_factor, cross and mutate as the summary reports them "
            "([{\"mutation\": 20}, {\"mutation\": 60, \"cross\": \"swap\"}]), within the options' ranges; an "
            "island's settings stand over the command line's, and a loaded island keeps its own unless given",
            options.islandsettings);
}

// Both parsing and the printed option list go through this function, so an option added to one of
// the groups reaches the two together.
void declare(CLI::App& app, evolveoptions& options)
{
    preparecommandline(app);
    declarerun(app, options);
    declaresettings(app, options);
    declareoutputs(app, options);
    declareislands(app, options);
    addhelpandversion(app);
}

// Options that mean something only beside another are refused alone.
bool checkcompanions(const CLI::App& app, const evolveoptions& options, std::string& message)
{
    // alone is true when the companion is absent, whether or not the option itself was given; the
    // loop below combines the two. --island-timeout is the one island option that --local-islands
    // does not satisfy.
    const struct {
        const char* option;
        bool alone;
        const char* needs;
    } companions[] = {
        {"--obj-all", options.obj.empty(), "--obj FILE"},
        {"--plot-size", options.plot.empty(), "--plot FILE"},
        {"--plot-range", options.plot.empty(), "--plot FILE"},
        {"--plot-generations", options.plot.empty(), "--plot FILE"},
        {"--checkpoint-every", options.checkpoint.empty(), "--checkpoint FILE"},
        {"--migrate-every", !options.islands && options.localislands == 0, "--islands or --local-islands"},
        {"--migrants", !options.islands && options.localislands == 0, "--islands or --local-islands"},
        {"--topology", !options.islands && options.localislands == 0, "--islands or --local-islands"},
        {"--migrate-policy", !options.islands && options.localislands == 0, "--islands or --local-islands"},
        {"--island-timeout", !options.islands, "--islands"},
        {"--island-settings", !options.islands && options.localislands == 0, "--islands or --local-islands"},
    };
    if (options.quiet && options.progress) {
        message = "--progress: not with --quiet";
        return false;
    }
    // main tests islands first, so without this refusal --local-islands would be silently ignored.
    if (options.islands && options.localislands > 0) {
        message = "--local-islands: not with --islands";
        return false;
    }
    // The count of uses is asked and not the stored value, because most of these options have
    // defaults: "--migrants 10" repeats the default and still needs islands. CLI11's count throws
    // for a name that was never declared, so each name in the table must match its declaration
    // exactly. The first row at fault ends the search, which keeps the message to one line.
    for (const auto& companion : companions)
        if (app.count(companion.option) > 0 && companion.alone) {
            // For "--plot-size 800x600" without --plot this gives "--plot-size: needs --plot
            // FILE".
            message = std::string(companion.option) + ": needs " + companion.needs;
            return false;
        }
    return true;
}

}  // namespace

// Companions are checked only after a successful parse, so a request for help or the version is
// never refused for a missing one. On bad, options may already hold some of the values given and
// should not be used for a run.
commandresult parseoptions(int argc, const char* const* argv, evolveoptions& options, std::string& message)
{
    CLI::App app;
    declare(app, options);
    const commandresult result = readcommandline(app, argc, argv, message);
    if (result == commandresult::run && !checkcompanions(app, options, message))
        return commandresult::bad;
    return result;
}

// Only the settings are declared, so no other member of options can change here, and a setting not
// named keeps what the caller had in it. Values can therefore be laid over an options object that
// is already filled.
bool parsesettingoptions(const std::vector<std::string>& arguments, evolveoptions& options, std::string& message)
{
    CLI::App app;
    preparecommandline(app);
    declaresettings(app, options);
    // The first entry takes the place of the program's name, which a command line carries before
    // its arguments; two arguments make a count of 3.
    std::vector<const char*> argv{"formwright-evolve"};
    // The loop variable must stay a reference: argv keeps pointers into the caller's strings, and
    // a copy would leave them dangling after each turn.
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    // Every result but run counts as failure.
    return readcommandline(app, static_cast<int>(argv.size()), argv.data(), message) == commandresult::run;
}

void printoptionlist(std::FILE* out)
{
    // A fresh object supplies the defaults quoted in the descriptions. It is declared before app
    // because the declarations keep references to it, and so it is destroyed after app; nothing is
    // parsed into it.
    evolveoptions defaults;
    CLI::App app;
    declare(app, defaults);
    printoptions(out, app);
}
