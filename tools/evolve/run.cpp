// The order of work is the one --help documents; random numbers are drawn only by the
// randomize step and the generations, so outputs depend on seed and settings alone.
#include "tools/evolve/run.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/dump.h"
#include "engine/fitness.h"
#include "engine/generation.h"
#include "engine/population.h"
#include "engine/restart.h"
#include "geometry/settings.h"
#include "tools/evolve/history.h"
#include "tools/evolve/objfile.h"
#include "tools/evolve/progress.h"

namespace {

struct namedoutput {
    const char* option;
    const std::string* path;
};

}  // namespace

bool checkoutputs(const evolveoptions& options, std::string& message)
{
    const namedoutput outputs[] = {{"--dump", &options.dump}, {"--history", &options.history}, {"--obj", &options.obj}};
    for (int i = 0; i < 3; ++i) {
        if (outputs[i].path->empty())
            continue;
        for (int j = 0; j < i; ++j)
            if (!outputs[j].path->empty() && samefile(*outputs[i].path, *outputs[j].path)) {
                message = std::string(outputs[i].option) + ": '" + *outputs[i].path + "' is also the file of " +
                          outputs[j].option;
                return false;
            }
    }
    std::string why;
    for (const namedoutput& output : outputs)
        if (!output.path->empty() && !probeoutput(*output.path, why)) {
            message = std::string(output.option) + ": " + why;
            return false;
        }
    return true;
}

namespace {

void applysettings(const evolveoptions& options)
{
    if (options.offset)
        length = *options.offset;
    if (options.mutation)
        mutation = *options.mutation;
    if (options.anglefactor) {
        factor_angle = *options.anglefactor;
        factor_length = 1.0 - factor_angle;
    }
    if (options.cross)
        cross = *options.cross;
    if (options.mutants)
        mutants = *options.mutants;
}

}  // namespace

bool preparerun(const evolveoptions& options, evolverun& run, std::string& message)
{
    try {
        setevalthreads(options.threads);
    } catch (const std::system_error&) {
        message = "--threads: cannot start " + std::to_string(options.threads) + " threads";
        return false;
    }
    if (!checkoutputs(options, message))
        return false;
    std::string why;
    if (!options.history.empty()) {
        if (!openoutput(run.history, options.history, why)) {
            message = "--history: " + why;
            return false;
        }
        writehistoryheader(run.history.file);
    }
    run.seed = options.seed ? *options.seed : static_cast<std::uint32_t>(std::time(nullptr));
    return true;
}

void startrun(const evolveoptions& options, std::uint32_t seed)
{
    restart(seed);
    applysettings(options);
    if (options.randomize)
        randgeneration();
}

void evolve(const evolveoptions& options, evolverun& run, bool progressallowed)
{
    startrun(options, run.seed);
    progress bar;
    if (progressallowed)
        bar = startprogress(options.generations, run.seed);
    std::FILE* const history = run.history.file;
    const auto start = std::chrono::steady_clock::now();
    for (int done = 1; done <= options.generations; ++done) {
        nextgeneration();
        if (history)
            writehistoryrow(history);
        if (bar.shown)
            showprogress(bar, done);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    endprogress(bar);
}

std::vector<std::string> writeoutputs(const evolveoptions& options, evolverun& run)
{
    std::vector<std::string> failures;
    if (!options.dump.empty() && !dumpdatato(options.dump.c_str()))
        failures.push_back("--dump: could not write '" + options.dump + "'");
    if (run.history.file && !commitoutput(run.history))
        failures.push_back("--history: could not write '" + options.history + "'");
    if (!options.obj.empty()) {
        outputfile obj;
        std::string why;
        if (!openoutput(obj, options.obj, why)) {
            failures.push_back("--obj: " + why);
        } else {
            writeobj(obj.file, objheader{run.seed, options.generations}, options.objall);
            if (!commitoutput(obj))
                failures.push_back("--obj: could not write '" + options.obj + "'");
        }
    }
    return failures;
}

void printsummary(std::FILE* out, const evolveoptions& options, const evolverun& run)
{
    const double rate = run.seconds > 0.0 ? options.generations / run.seconds : 0.0;
    const chrome& best = chromes[0];
    std::fprintf(out,
                 "seed %u: %d generation%s in %.3f s (%.0f generations/s); best fitness %.8f, anglefit %.8f, "
                 "lengthfit %.8f\n",
                 run.seed, options.generations, options.generations == 1 ? "" : "s", run.seconds, rate, best.fitness, best.anglefit, best.lengthfit);
}
