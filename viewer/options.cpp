// CLI11 reads the command line into vieweroptions; each value is checked as text first,
// so a complaint names its option and says what is wrong. --help is made from the same
// declarations, with the checks and the layout formwright-evolve uses.
#include "viewer/options.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

#include "commandline/about.h"
#include "commandline/arguments.h"
#include "commandline/help.h"
#include "commandline/values.h"
#include "viewer/keyhelp.h"

namespace {

// Turns the arguments into vieweroptions in two passes. While CLI11 parses, each option's value is
// checked and then stored by its own callback; after that, checkrepeats and checksnapshot look at
// how the options combine, which no single value can show. parsecommandline and printhelp share
// declare, so an option added there is both read and listed. On a bad command line the options may
// already be partly filled, so the caller should go by the result alone.
constexpr int maxgenerationsperframe = 100000;

// The options in the order --help lists them.
void declare(CLI::App& app, vieweroptions& options)
{
    preparecommandline(app);
    // The default shown is read from options at this moment, so declare must be given an object
    // that still holds its defaults. The callbacks keep a reference to it, so it must also outlive
    // the parsing.
    addvalue(app, "--windowed", "[WxH]",
             "open an ordinary, resizable window, its drawing area WxH pixels (default " +
                 pixelsizetext({options.width, options.height}) + "), instead of the full-screen, top-most one")
        ->check(sizevalue())
        ->each([&options](const std::string& text) {
            const pixelsize size = pixelsizeof(text);
            options.width = size.width;
            options.height = size.height;
        });
    // CLI11 runs check and each in the order they are added, so the callback sees only text that
    // has passed. The upper limit of 100000 also keeps the cast to int within range.
    addvalue(app, "--generations-per-frame", "N",
             "generations to run after each frame while evolution is on (key O), 1 to " +
                 std::to_string(maxgenerationsperframe) + " (default " + std::to_string(options.generationsperframe) +
                 "), fewer when they take over 1/30 s, so that keys are taken at once")
        ->check(wholenumber(1, maxgenerationsperframe))
        ->each([&options](const std::string& text) { options.generationsperframe = static_cast<int>(wholeof(text)); });
    // The range is that of 32 unsigned bits, so the cast loses nothing. Storing a value sets the
    // optional, so a seed of 0 counts as given and differs from no seed.
    addvalue(app, "--seed", "N",
             "seed of the random generator, 0 to 4294967295, to repeat a session (default: the clock; printed at "
             "start)")
        ->check(wholenumber(0, UINT32_MAX))
        ->each([&options](const std::string& text) { options.seed = static_cast<std::uint32_t>(wholeof(text)); });
    addvalue(app, "--load", "FILE",
             "open on a population file saved by formwright or formwright-evolve, with its settings (with "
             "--snapshot, draw it)")
        ->check(filename())
        ->each([&options](const std::string& text) { options.load = text; });
    addvalue(app, "--save-on-exit", "FILE",
             "write the population file when the program closes, with the run's whole history series")
        ->check(filename())
        ->each([&options](const std::string& text) { options.saveonexit = text; });
    addvalue(app, "--snapshot", "FILE",
             "draw one frame into FILE as PNG and exit, with no window and no display needed (offscreen, on EGL)")
        ->check(filename())
        ->each([&options](const std::string& text) { options.snapshot = text; });
    addvalue(app, "--size", "WxH",
             "the snapshot's size, each side " + std::to_string(minpixelside) + " to " + std::to_string(maxpixelside) +
                 " (default " + pixelsizetext({options.snapshotwidth, options.snapshotheight}) + ")")
        ->check(sizevalue())
        ->each([&options](const std::string& text) {
            const pixelsize size = pixelsizeof(text);
            options.snapshotwidth = size.width;
            options.snapshotheight = size.height;
        });
    // Declared last, so that help and version close the list.
    addhelpandversion(app);
}

// A size only with a snapshot to draw; what only a window uses is refused with one rather
// than ignored.
bool checksnapshot(const CLI::App& app, const vieweroptions& options, std::string& message)
{
    // An option that only a window uses belongs in this list; --load is left out because a
    // snapshot can draw a loaded population.
    constexpr const char* windowonly[] = {"--windowed", "--save-on-exit", "--generations-per-frame", "--seed"};
    // The parser is asked whether the option was given, as the value cannot tell: --size 1024x768
    // leaves the fields at their defaults.
    if (options.snapshot.empty() && app.count("--size") > 0) {
        message = "--size: needs --snapshot FILE";
        return false;
    }
    for (const char* name : windowonly)
        if (!options.snapshot.empty() && app.count(name) > 0) {
            message = std::string(name) + ": cannot be used with --snapshot";
            return false;
        }
    return true;
}

// Each option of the window program takes one value: given twice, which one was meant
// is not known.
bool checkrepeats(const CLI::App& app, std::string& message)
{
    for (const CLI::Option* option : app.get_options())
        if (option->count() > 1) {
            // CLI11 keeps long names without their dashes, so they are put back. Taking the first
            // one requires every option to have a long name.
            message = "--" + option->get_lnames().front() + ": given more than once";
            return false;
        }
    return true;
}

}  // namespace

commandresult parsecommandline(int argc, const char* const* argv, vieweroptions& options, std::string& message)
{
    CLI::App app;
    declare(app, options);
    const commandresult result = readcommandline(app, argc, argv, message);
    // Any other outcome is returned before the checks on combinations, which apply just to a
    // command line that is to be run.
    if (result != commandresult::run)
        return result;
    // Repeats are looked for first: --size given twice without --snapshot is reported as a repeat,
    // not as a missing snapshot.
    if (!checkrepeats(app, message) || !checksnapshot(app, options, message))
        return commandresult::bad;
    // The callback stores only the size, so the flag comes from the option's presence: --windowed
    // 1024x768 changes neither side yet must still open an ordinary window.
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
    // A fresh object, so the help shows the built-in defaults whatever was on the command line. It
    // stands before app, whose callbacks refer to it, and so is destroyed after it.
    vieweroptions defaults;
    CLI::App app;
    declare(app, defaults);
    printoptions(out, app);
    std::fputs("\nKeys (by the letter a key types in the keyboard layout, digits by their row):\n", out);
    // The keys come from the table in keyhelp.cpp, so a row added there appears here without a
    // change.
    printkeys(out);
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
