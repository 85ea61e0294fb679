// CLI11 splits the command line into option values as text; each value is converted and
// checked here, so that every complaint names its option and says what is wrong.
#include "tools/evolve/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/population.h"

namespace {

struct rawoptions {
    std::string generations, seed, offset, mutation, anglefactor, lengthfactor, cross, mutate, threads;
    std::string dump, history, obj, summary, save, load, checkpoint, historyevery, checkpointevery, plot, plotsize;
    bool randomize = false, objall = false, help = false, version = false, quiet = false, progress = false;
    std::string migrateevery, migrants;
    bool islands = false;
};

// Shortest form of a bound for a message: 0, 100, 0.5.
std::string bound(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool readinteger(const char* option, const std::string& text, long long low, long long high, long long& value,
                 std::string& message)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || stop != end || error == std::errc::invalid_argument) {
        message = std::string(option) + ": '" + text + "' is not a whole number";
        return false;
    }
    if (error == std::errc::result_out_of_range || value < low || value > high) {
        message =
            std::string(option) + ": " + text + " is outside " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    return true;
}

bool readreal(const char* option, const std::string& text, double low, double high, double& value, std::string& message)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || stop != end || error == std::errc::invalid_argument) {
        message = std::string(option) + ": '" + text + "' is not a number";
        return false;
    }
    if (error == std::errc::result_out_of_range) {
        message = std::string(option) + ": '" + text + "' is out of range";
        return false;
    }
    if (!std::isfinite(value)) {
        message = std::string(option) + ": '" + text + "' is not a finite number";
        return false;
    }
    if (value < low || value > high) {
        message = std::string(option) + ": " + text + " is outside " + bound(low) + " to " + bound(high);
        return false;
    }
    return true;
}

// The first word selects true, the second false.
bool readchoice(const char* option, const std::string& text, const char* first, const char* second, bool& value,
                std::string& message)
{
    if (text == first || text == second) {
        value = text == first;
        return true;
    }
    message = std::string(option) + ": '" + text + "' is not " + first + " or " + second;
    return false;
}

// Each option has a short and a long name; numbers and words are kept as text until checked.
void declare(CLI::App& app, rawoptions& raw)
{
    app.set_help_flag();
    app.allow_extras();
    // A missing value is left empty for convert to name; the last of repeated options counts.
    const auto text = [&](const char* names, std::string& into) {
        app.add_option(names, into)->expected(0, 1)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    text("-g,--generations", raw.generations);
    text("-s,--seed", raw.seed);
    app.add_flag("-r,--randomize", raw.randomize);
    text("-l,--offset", raw.offset);
    text("-m,--mutation", raw.mutation);
    text("-a,--angle-factor", raw.anglefactor);
    text("--length-factor", raw.lengthfactor);
    text("-c,--cross", raw.cross);
    text("-M,--mutate", raw.mutate);
    text("-t,--threads", raw.threads);
    text("-d,--dump", raw.dump);
    text("-H,--history", raw.history);
    text("-o,--obj", raw.obj);
    text("--summary", raw.summary);
    text("--save", raw.save);
    text("--load", raw.load);
    text("--checkpoint", raw.checkpoint);
    text("--checkpoint-every", raw.checkpointevery);
    text("--history-every", raw.historyevery);
    app.add_flag("--obj-all", raw.objall);
    text("-p,--plot", raw.plot);
    text("--plot-size", raw.plotsize);
    app.add_flag("-q,--quiet", raw.quiet);
    app.add_flag("--progress", raw.progress);
    app.add_flag("--islands", raw.islands);
    text("--migrate-every", raw.migrateevery);
    text("--migrants", raw.migrants);
    app.add_flag("-h,--help", raw.help);
    app.add_flag("-V,--version", raw.version);
}

// Anything CLI11 did not take: an unknown option, or an argument where none is expected.
bool checkextras(const std::vector<std::string>& extras, std::string& message)
{
    if (extras.empty())
        return true;
    const std::string& extra = extras.front();
    if (extra.size() > 1 && extra[0] == '-')
        message = "unknown option '" + extra + "'";
    else
        message = "unexpected argument '" + extra + "'";
    return false;
}

bool checkvaluesgiven(const CLI::App& app, const rawoptions& raw, std::string& message)
{
    const std::pair<const char*, const std::string*> values[] = {{"--generations", &raw.generations},
                                                                 {"--seed", &raw.seed},
                                                                 {"--offset", &raw.offset},
                                                                 {"--mutation", &raw.mutation},
                                                                 {"--angle-factor", &raw.anglefactor},
                                                                 {"--cross", &raw.cross},
                                                                 {"--mutate", &raw.mutate},
                                                                 {"--threads", &raw.threads},
                                                                 {"--dump", &raw.dump},
                                                                 {"--history", &raw.history},
                                                                 {"--obj", &raw.obj},
                                                                 {"--summary", &raw.summary},
                                                                 {"--save", &raw.save},
                                                                 {"--load", &raw.load},
                                                                 {"--checkpoint", &raw.checkpoint},
                                                                 {"--checkpoint-every", &raw.checkpointevery},
                                                                 {"--history-every", &raw.historyevery},
                                                                 {"--length-factor", &raw.lengthfactor},
                                                                 {"--plot", &raw.plot},
                                                                 {"--plot-size", &raw.plotsize},
                                                                 {"--migrate-every", &raw.migrateevery},
                                                                 {"--migrants", &raw.migrants}};
    for (const auto& [option, text] : values)
        if (app.count(option) > 0 && text->empty()) {
            message = std::string(option) + ": needs a value";
            return false;
        }
    return true;
}

// WIDTHxHEIGHT, each side 100 to 10000 pixels: room for the title, axes and legend.
bool readplotsize(const std::string& text, evolveoptions& options, std::string& message)
{
    const std::size_t cross = text.find('x');
    long long width = 0, height = 0;
    std::string why;
    if (cross == std::string::npos || !readinteger("--plot-size", text.substr(0, cross), 100, 10000, width, why) ||
        !readinteger("--plot-size", text.substr(cross + 1), 100, 10000, height, why)) {
        message = "--plot-size: '" + text + "' is not WIDTHxHEIGHT with each side 100 to 10000";
        return false;
    }
    if (options.plot.empty()) {
        message = "--plot-size: needs --plot FILE";
        return false;
    }
    options.plotwidth = static_cast<int>(width);
    options.plotheight = static_cast<int>(height);
    return true;
}

// How often the history keeps a row and the checkpoint is written.
bool convertintervals(const CLI::App& app, const rawoptions& raw, evolveoptions& options, std::string& message)
{
    long long whole = 0;
    if (app.count("--history-every") > 0) {
        if (!readinteger("--history-every", raw.historyevery, 1, INT_MAX, whole, message))
            return false;
        options.historyevery = static_cast<int>(whole);
    }
    if (app.count("--checkpoint-every") > 0) {
        if (!readinteger("--checkpoint-every", raw.checkpointevery, 1, INT_MAX, whole, message))
            return false;
        options.checkpointevery = static_cast<int>(whole);
        if (options.checkpoint.empty()) {
            message = "--checkpoint-every: needs --checkpoint FILE";
            return false;
        }
    }
    return true;
}

// What the run does besides the settings: how long, from which seed, on how many threads,
// and which outputs it writes.
bool convertrun(const CLI::App& app, const rawoptions& raw, evolveoptions& options, std::string& message)
{
    long long whole = 0;
    if (app.count("--generations") > 0) {
        if (!readinteger("--generations", raw.generations, 0, INT_MAX, whole, message))
            return false;
        options.generations = static_cast<int>(whole);
    }
    if (app.count("--seed") > 0) {
        if (!readinteger("--seed", raw.seed, 0, UINT32_MAX, whole, message))
            return false;
        options.seed = static_cast<std::uint32_t>(whole);
    }
    options.randomize = raw.randomize;
    options.quiet = raw.quiet;
    options.progress = raw.progress;
    if (options.quiet && options.progress) {
        message = "--progress: not with --quiet";
        return false;
    }
    if (app.count("--threads") > 0 && raw.threads == "auto") {
        options.threads = 0;
    } else if (app.count("--threads") > 0) {
        if (!readinteger("--threads", raw.threads, 1, maxthreads, whole, message))
            return false;
        options.threads = static_cast<int>(whole);
    }
    options.dump = raw.dump;
    options.history = raw.history;
    options.obj = raw.obj;
    options.objall = raw.objall;
    options.summary = raw.summary;
    options.save = raw.save;
    options.load = raw.load;
    options.checkpoint = raw.checkpoint;
    options.plot = raw.plot;
    if (options.objall && options.obj.empty()) {
        message = "--obj-all: needs --obj FILE";
        return false;
    }
    if (app.count("--plot-size") > 0 && !readplotsize(raw.plotsize, options, message))
        return false;
    return convertintervals(app, raw, options, message);
}

// The settings the keys change, with the bounds the keys hold them to; the offset has none.
bool convertsettings(const CLI::App& app, const rawoptions& raw, evolveoptions& options, std::string& message)
{
    long long whole = 0;
    double real = 0.0;
    bool choice = false;
    if (app.count("--offset") > 0) {
        if (!readreal("--offset", raw.offset, -HUGE_VAL, HUGE_VAL, real, message))
            return false;
        options.offset = real;
    }
    if (app.count("--mutation") > 0) {
        if (!readinteger("--mutation", raw.mutation, 0, 100, whole, message))
            return false;
        options.mutation = static_cast<int>(whole);
    }
    if (app.count("--angle-factor") > 0) {
        if (!readreal("--angle-factor", raw.anglefactor, 0.0, 1.0, real, message))
            return false;
        options.anglefactor = real;
    }
    if (app.count("--length-factor") > 0) {
        if (!readreal("--length-factor", raw.lengthfactor, 0.0, 1.0, real, message))
            return false;
        options.lengthfactor = real;
    }
    if (app.count("--cross") > 0) {
        if (!readchoice("--cross", raw.cross, "swap", "blend", choice, message))
            return false;
        options.cross = choice;
    }
    if (app.count("--mutate") > 0) {
        if (!readchoice("--mutate", raw.mutate, "simple", "depth", choice, message))
            return false;
        options.mutants = choice;
    }
    return true;
}

// The ring's timing and size; meaningless without islands, so refused there. At most
// half the population migrates: the worse half is what a generation replaces anyway.
bool convertislands(const CLI::App& app, const rawoptions& raw, evolveoptions& options, std::string& message)
{
    long long whole = 0;
    options.islands = raw.islands;
    for (const char* option : {"--migrate-every", "--migrants"})
        if (app.count(option) > 0 && !options.islands) {
            message = std::string(option) + ": needs --islands";
            return false;
        }
    if (app.count("--migrate-every") > 0) {
        if (!readinteger("--migrate-every", raw.migrateevery, 1, INT_MAX, whole, message))
            return false;
        options.migrateevery = static_cast<int>(whole);
    }
    if (app.count("--migrants") > 0) {
        if (!readinteger("--migrants", raw.migrants, 0, population / 2, whole, message))
            return false;
        options.migrants = static_cast<int>(whole);
    }
    return true;
}

}  // namespace

// CLI11 reads options after "--" as well, so the arguments end there for it; the program
// takes no plain arguments, so anything after "--" is refused.
parseresult parseoptions(int argc, const char* const* argv, evolveoptions& options, std::string& message)
{
    int end = 1;
    while (end < argc && std::strcmp(argv[end], "--") != 0)
        ++end;
    CLI::App app;
    rawoptions raw;
    declare(app, raw);
    try {
        app.parse(end, argv);
    } catch (const CLI::ParseError& error) {
        message = error.what();
        return parseresult::bad;
    }
    if (raw.help)
        return parseresult::help;
    if (raw.version)
        return parseresult::version;
    if (!checkextras(app.remaining(), message))
        return parseresult::bad;
    if (end + 1 < argc) {
        message = std::string("unexpected argument '") + argv[end + 1] + "'";
        return parseresult::bad;
    }
    if (!checkvaluesgiven(app, raw, message) || !convertrun(app, raw, options, message) ||
        !convertsettings(app, raw, options, message) || !convertislands(app, raw, options, message))
        return parseresult::bad;
    return parseresult::run;
}
