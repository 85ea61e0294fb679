// CLI11 reads the command line into vieweroptions; each value is checked as text first,
// so a complaint names its option and says what is wrong. --help is made from the same
// declarations.
#include "viewer/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/about.h"

namespace {

constexpr int maxwindowside = 16384;
constexpr int minwindowside = 100;
constexpr int maxgenerationsperframe = 100000;
constexpr std::size_t helpindent = 24;  // the column where --help's descriptions start

// A whole number from low to high, or false.
bool readwhole(const std::string& text, int low, int high, int& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && stop == end && error == std::errc() && value >= low && value <= high;
}

// WxH, both sides whole numbers in range; the x may be upper-case.
bool readsize(const std::string& text, int& width, int& height)
{
    const auto x = text.find_first_of("xX");
    return x != std::string::npos && readwhole(text.substr(0, x), minwindowside, maxwindowside, width) &&
           readwhole(text.substr(x + 1), minwindowside, maxwindowside, height);
}

CLI::Validator wholenumber(int low, int high)
{
    return CLI::Validator(
        [low, high](std::string& text) {
            int value = 0;
            if (readwhole(text, low, high, value))
                return std::string();
            return "'" + text + "' is not a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        },
        "");
}

CLI::Validator seednumber()
{
    return CLI::Validator(
        [](std::string& text) {
            std::uint32_t value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (!text.empty() && stop == end && error == std::errc())
                return std::string();
            return "'" + text + "' is not a whole number from 0 to 4294967295";
        },
        "");
}

CLI::Validator windowsize()
{
    return CLI::Validator(
        [](std::string& text) {
            int width = 0, height = 0;
            if (readsize(text, width, height))
                return std::string();
            return "'" + text + "' is not WxH with sides from " + std::to_string(minwindowside) + " to " +
                   std::to_string(maxwindowside);
        },
        "");
}

// The options in the order --help lists them. A description's further lines start
// with a newline.
void declare(CLI::App& app, vieweroptions& options)
{
    app.set_help_flag();
    app.allow_extras();
    app.add_option("--windowed")
        ->description("open an ordinary, resizable window, its drawing area\nWxH pixels (default " +
                      std::to_string(options.width) + "x" + std::to_string(options.height) +
                      "), instead of the\nfull-screen, top-most one")
        ->type_name("WxH")
        ->expected(0, 1)
        ->check(windowsize())
        ->each([&options](const std::string& text) { readsize(text, options.width, options.height); });
    app.add_option("--generations-per-frame", options.generationsperframe,
                   "generations to run after each frame while evolution is\n"
                   "on (key O), 1 to " +
                       std::to_string(maxgenerationsperframe) +
                       " (default 1), fewer when they\n"
                       "take over 1/30 s, so that keys are taken at once")
        ->type_name("N")
        ->check(wholenumber(1, maxgenerationsperframe));
    app.add_option("--seed")
        ->description(
            "seed of the random generator, 0 to 4294967295, to\nrepeat a session (default: the clock; printed at "
            "start)")
        ->type_name("N")
        ->check(seednumber())
        ->each([&options](const std::string& text) {
            std::uint32_t value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            options.seed = value;
        });
    app.add_option("--load", options.load,
                   "open on a population file saved by formwright or\nformwright-evolve, with its settings (with "
                   "--snapshot,\ndraw it)")
        ->type_name("FILE");
    app.add_option("--save-on-exit", options.saveonexit, "write the population file when the program closes")
        ->type_name("FILE");
    app.add_option("--snapshot", options.snapshot,
                   "draw one frame into FILE as PNG and exit, with no\n"
                   "window and no display needed (offscreen, on EGL)")
        ->type_name("FILE");
    app.add_option("--size")
        ->description("the snapshot's size (default " + std::to_string(options.snapshotwidth) + "x" +
                      std::to_string(options.snapshotheight) + ")")
        ->type_name("WxH")
        ->check(windowsize())
        ->each([&options](const std::string& text) { readsize(text, options.snapshotwidth, options.snapshotheight); });
    app.add_flag("-h,--help", "show this help and exit");
    app.add_flag("-V,--version", "show the version and exit");
}

// Anything CLI11 did not take: an unknown option, or an argument where none is expected
// (after "--", everything is an argument).
bool checkextras(const std::vector<std::string>& extras, std::string& message)
{
    bool arguments = false;
    for (const std::string& extra : extras) {
        if (extra == "--" && !arguments) {
            arguments = true;
            continue;
        }
        const bool option = !arguments && extra.size() > 1 && extra[0] == '-';
        message = (option ? "unknown option '" : "unexpected argument '") + extra + "'";
        return false;
    }
    return true;
}

// The snapshot's options go together: a file to draw into, and a size or a saved run
// only with it. What only a window uses is refused with it rather than ignored.
bool checksnapshot(const CLI::App& app, const vieweroptions& options, std::string& message)
{
    constexpr const char* windowonly[] = {"--windowed", "--save-on-exit", "--generations-per-frame", "--seed"};
    message.clear();
    if (app.count("--snapshot") > 0 && options.snapshot.empty())
        message = "--snapshot: needs a value";
    else if (app.count("--load") > 0 && options.load.empty())
        message = "--load: needs a value";
    else if (options.snapshot.empty() && app.count("--size") > 0)
        message = "--size: needs --snapshot FILE";
    for (const char* name : windowonly)
        if (message.empty() && !options.snapshot.empty() && app.count(name) > 0)
            message = std::string(name) + ": cannot be used with --snapshot";
    return message.empty();
}

bool given(int argc, const char* const* argv, const char* shortname, const char* longname)
{
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        if (std::strcmp(argv[i], shortname) == 0 || std::strcmp(argv[i], longname) == 0)
            return true;
    return false;
}

// "  -h, --help", "      --windowed [WxH]": short name, long name, the value it takes.
std::string optionnames(const CLI::Option& option)
{
    const auto& shorts = option.get_snames();
    std::string names = shorts.empty() ? "    " : "-" + shorts.front() + ", ";
    names += "--" + option.get_lnames().front();
    const std::string value = option.get_type_name();
    if (!value.empty())
        names += option.get_expected_min() == 0 ? " [" + value + "]" : " " + value;
    return names;
}

}  // namespace

commandresult parsecommandline(int argc, const char* const* argv, vieweroptions& options, std::string& message)
{
    if (given(argc, argv, "-h", "--help"))
        return commandresult::help;
    if (given(argc, argv, "-V", "--version"))
        return commandresult::version;
    CLI::App app;
    declare(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ArgumentMismatch& error) {
        // Too few values, or a single-value option given twice: its count tells which.
        const std::string what = error.what();
        const std::string name = what.substr(0, what.find(':'));
        const CLI::Option* option = app.get_option_no_throw(name);
        message = name + (option && option->count() > 1 ? ": given more than once" : ": needs a value");
        return commandresult::bad;
    } catch (const CLI::ParseError& error) {
        message = error.what();
        return commandresult::bad;
    }
    if (!checkextras(app.remaining(), message) || !checksnapshot(app, options, message))
        return commandresult::bad;
    options.windowed = app.count("--windowed") > 0;
    return commandresult::run;
}

void printhelp(std::FILE* out)
{
    std::fprintf(out,
                 "Usage: formwright [OPTION]...\n"
                 "Breed a 3D surface with a genetic algorithm and watch it evolve, full screen\n"
                 "and top-most. Press R to randomize the population, then O to evolve it; 6\n"
                 "lists the keys, Escape quits. Key D writes ga.txt in the working directory.\n"
                 "\n");
    vieweroptions defaults;
    CLI::App app;
    declare(app, defaults);
    for (const CLI::Option* option : app.get_options()) {
        std::string description = option->get_description();
        for (std::size_t at = 0; (at = description.find('\n', at)) != std::string::npos; at += 1 + helpindent)
            description.insert(at + 1, helpindent, ' ');
        const std::string names = optionnames(*option);
        if (names.size() + 4 <= helpindent)
            std::fprintf(out, "  %-*s%s\n", static_cast<int>(helpindent - 2), names.c_str(), description.c_str());
        else
            std::fprintf(out, "  %s\n%*s%s\n", names.c_str(), static_cast<int>(helpindent), "", description.c_str());
    }
    std::fprintf(out,
                 "\n"
                 "Ctrl-C, SIGTERM and SIGHUP end the program as Escape does (a second one ends it\n"
                 "at once); a lost display or window saves too, and says so.\n"
                 "\n"
                 "Exit status: 0 after Escape or closing the window, 128 + N after signal N (130\n"
                 "for Ctrl-C; 0xC000013A on Windows), 1 when the window or its OpenGL context\n"
                 "cannot be had or is lost, or the save fails, 2 for a bad command line (no\n"
                 "window opened).\n");
}

void printversion(std::FILE* out)
{
    printabout(out, "formwright");
}
