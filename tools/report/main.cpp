// formwright-report: several runs of formwright-evolve drawn together, each group of runs
// with equal settings as its median and spread, and their final figures as a table.
#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "commandline/about.h"
#include "commandline/arguments.h"
#include "commandline/help.h"
#include "commandline/values.h"
#include "storage/wholefile.h"
#include "tools/evolve/chart.h"
#include "tools/evolve/outputfile.h"
#include "tools/report/reportchart.h"
#include "tools/report/reportgroups.h"
#include "tools/report/reporttable.h"

namespace {

// Turns the command line into one picture and an optional table. main parses into a reportoptions,
// checks the outputs, reads every run, groups the runs and only then draws and writes, so any exit
// with status 2 leaves nothing written. The positional arguments arrive as one list whose first
// entry is OUT, and main splits it off before anything looks at the runs. The groups point into
// main's vector of runs, which therefore has to be complete before grouping and stay unchanged
// until the picture and the table are made.
struct reportoptions {
    std::string out, table, title;
    pixelsize size = {1200, 900};
    std::vector<std::string> runs;
};

// Enough samples for a smooth band across any picture width.
constexpr int bandpoints = 512;

const char* const intro =
    "Usage: formwright-report [OPTION]... OUT RUN...\n"
    "Draw several runs of formwright-evolve together into OUT (SVG if it ends in\n"
    ".svg, else PNG): each run's best and mean fitness over the generations, and\n"
    "for runs of equal settings (several seeds) the median best fitness in a band\n"
    "from the lowest to the highest run, with a table naming each group's settings\n"
    "beside its final figures.\n"
    "\n";

const char* const details =
    "\n"
    "Each RUN is a history CSV written by formwright-evolve --history, or a\n"
    "population file it wrote with --save or --checkpoint, which holds the run's\n"
    "whole history thinned, its seed and its settings. A history's seed and\n"
    "settings come from the summary JSON of the same name beside it (run.csv and\n"
    "run.json, from --summary); a history without one is a group of its own, named\n"
    "by its file. The history of an islands run (--islands, --local-islands) gives\n"
    "a run for each island, with the island's seed and settings from the summary. The start row of a run from "
    "generation 0 (no generation has\n"
    "evaluated it) is left out.\n"
    "The same inputs give the same bytes.\n"
    "\n"
    "Exit status: 0 done, 1 an output could not be written, 2 bad command line or\n"
    "a RUN that cannot be read (nothing written).\n";

// The callbacks keep a reference to options, so options must outlive the parsing of app. Each
// callback stores its text only when its option is given; otherwise the struct's initial values
// stand.
void declare(CLI::App& app, reportoptions& options)
{
    preparecommandline(app);
    addvalue(app, "--table", "FILE",
             "also write the final figures: one row per run as CSV, or as JSON (groups, runs and spreads) if FILE "
             "ends in .json")
        ->check(filename())
        ->each([&options](const std::string& text) { options.table = text; });
    // The default in the help text is read from options.size here, before any parsing, so it
    // follows the struct's initial value of 1200 by 900.
    addvalue(app, "--size", "WxH",
             "the picture's size in pixels, each side " + std::to_string(minpixelside) + " to " +
                 std::to_string(maxpixelside) + " (default " + pixelsizetext(options.size) + ")")
        ->check(sizevalue())
        ->each([&options](const std::string& text) { options.size = pixelsizeof(text); });
    addvalue(app, "--title", "TEXT", "the picture's title (default: how many runs in how many groups)")
        ->each([&options](const std::string& text) { options.title = text; });
    addhelpandversion(app);
    // OUT and the runs land in this one list, in the order given.
    app.add_option("files", options.runs);
}

void complain(const std::string& message)
{
    std::fprintf(stderr, "formwright-report: %s\n", message.c_str());
}

// Only text is lowered, so end must be given in lower case: "A.JSON" ends with ".json", but
// nothing ends with ".JSON".
bool endswith(const std::string& text, const std::string& end)
{
    // Without this test the subtraction below would wrap around for a short text and substr would
    // throw.
    if (text.size() < end.size())
        return false;
    std::string tail = text.substr(text.size() - end.size());
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII, hence the cast to unsigned char.
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == end;
}

// The outputs must be writable, apart from each other and from every run read.
bool checkoutputs(const reportoptions& options, std::string& message)
{
    std::string why;
    for (const auto& [option, path] : {std::pair<const char*, const std::string*>{"OUT", &options.out},
                                       std::pair<const char*, const std::string*>{"--table", &options.table}}) {
        // Without --table its path is empty and there is nothing to check.
        if (path->empty())
            continue;
        if (!checkwhole(*path, why)) {
            message = std::string(option) + ": " + why;
            return false;
        }
        // Writing an output over a run would destroy the input, so a shared file is refused before
        // any run is read.
        for (const std::string& run : options.runs)
            if (samefile(*path, run)) {
                message = std::string(option) + ": '" + *path + "' is also a RUN";
                return false;
            }
    }
    // The table is written after the picture and would replace it if both named one file.
    if (!options.table.empty() && samefile(options.out, options.table)) {
        message = "--table: '" + options.table + "' is also OUT";
        return false;
    }
    return true;
}

std::string titleof(const reportoptions& options, const std::vector<reportgroup>& groups)
{
    if (!options.title.empty())
        return options.title;
    // Runs are counted from the groups, not from the command line, because one islands history
    // brings a run for each island: a file of four islands and a plain history with other settings
    // give "5 runs".
    std::size_t runs = 0;
    for (const reportgroup& group : groups)
        runs += group.runs.size();
    return "formwright-report: " + std::to_string(runs) + (runs == 1 ? " run" : " runs") + " in " +
           std::to_string(groups.size()) + (groups.size() == 1 ? " group" : " groups");
}

}  // namespace

int main(int argc, char** argv)
{
    reportoptions options;
    CLI::App app;
    declare(app, options);
    std::string message;
    // Help and version end the program here. Their status comes from fflush, since output to a
    // buffered stdout may fail only when it is flushed.
    switch (readcommandline(app, argc, argv, message)) {
        case commandresult::help:
            std::fputs(intro, stdout);
            printoptions(stdout, app);
            std::fputs(details, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case commandresult::version: printabout(stdout, "formwright-report"); return std::fflush(stdout) == 0 ? 0 : 1;
        case commandresult::bad: complainusage(stderr, "formwright-report", message); return 2;
        case commandresult::run: break;
    }
    // The list still includes OUT, so two entries are the least that works: none lacks both, one
    // lacks the RUN.
    if (options.runs.size() < 2) {
        complainusage(stderr, "formwright-report", options.runs.empty() ? "needs OUT and a RUN" : "needs a RUN");
        return 2;
    }
    // OUT must leave the list before checkoutputs, which would otherwise find it among the runs
    // and refuse it.
    options.out = options.runs.front();
    options.runs.erase(options.runs.begin());
    if (!checkoutputs(options, message)) {
        complain(message);
        return 2;
    }
    std::vector<reportrun> runs;
    for (const std::string& path : options.runs)
        if (!readreportruns(path, runs, message)) {
            complain(message);
            return 2;
        }
    // From here on runs must not grow: the groups hold pointers to its elements, and a
    // reallocation would leave them dangling.
    const std::vector<reportgroup> groups = groupruns(runs, bandpoints);
    reportpage page;
    page.width = options.size.width;
    page.height = options.size.height;
    page.svg = wantssvg(options.out);
    page.title = titleof(options, groups);
    const std::string picture = drawreport(groups, page);
    // A failed picture sets the status without returning, so a requested table is still attempted;
    // either failure gives 1.
    int status = 0;
    std::string why;
    if (picture.empty()) {
        complain("cairo could not draw the report");
        status = 1;
    } else if (!writewhole(options.out, picture, filemode::binary, why)) {
        complain(why);
        status = 1;
    }
    if (!options.table.empty()) {
        // Any ending other than .json, in whatever case, gives CSV.
        const std::string table = endswith(options.table, ".json") ? reportjson(groups) : reportcsv(groups);
        if (!writewhole(options.table, table, filemode::text, why)) {
            complain("--table: " + why);
            status = 1;
        }
    }
    return status;
}
