// CLI11 reads the three options; the population file goes through the engine's reader and
// the whole-file writer, exactly as formwright-evolve uses them, so files move both ways.
#include "viewer/session.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <ctime>

#include "engine/populationfile.h"
#include "engine/random.h"
#include "storage/wholefile.h"

sessionparse parsesession(int argc, const char* const* argv, sessionoptions& options, std::string& message)
{
    CLI::App app{"Breed a surface with a genetic algorithm in a full-screen window.", "formwright"};
    std::uint32_t seed = 0;
    CLI::Option* seedoption = app.add_option("--seed", seed, "seed of the random generator, 0 to 4294967295");
    app.add_option("--load", options.load, "open on a population file saved by formwright or formwright-evolve");
    app.add_option("--save-on-exit", options.saveonexit, "write the population file when the program closes");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return sessionparse::help;
    } catch (const CLI::ParseError& error) {
        message = error.what();
        return sessionparse::bad;
    }
    if (seedoption->count() > 0)
        options.seed = seed;
    return sessionparse::run;
}

bool startsession(const sessionoptions& options, std::uint32_t& seed, std::string& message)
{
    std::string why;
    if (!options.saveonexit.empty() && !checkwhole(options.saveonexit, why)) {
        message = "--save-on-exit: " + why;
        return false;
    }
    savedrun loaded;
    if (!options.load.empty() && !readpopulation(options.load, loaded, why)) {
        message = "--load: " + why;
        return false;
    }
    if (!options.load.empty())
        applypopulation(loaded);
    seed = options.seed ? *options.seed
           : options.load.empty() ? static_cast<std::uint32_t>(std::time(nullptr))
                                  : loaded.seed;
    if (options.seed || options.load.empty())
        seedrandom(seed);
    std::printf("seed %u\n", seed);
    std::fflush(stdout);
    return true;
}

bool endsession(const sessionoptions& options, std::uint32_t seed, std::string& message)
{
    std::string why;
    if (options.saveonexit.empty() || savepopulation(options.saveonexit, seed, why))
        return true;
    message = "--save-on-exit: " + why;
    return false;
}
