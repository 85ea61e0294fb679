// The population file goes through the engine's reader and the whole-file writer, exactly
// as formwright-evolve uses them, so files move both ways.
#include "viewer/session.h"

#include <cstdio>
#include <ctime>

#include "engine/random.h"
#include "formats/generationrow.h"
#include "formats/populationfile.h"
#include "storage/wholefile.h"

bool startsession(const vieweroptions& options, run& r, std::uint32_t& seed, sessionrecord& record,
                  std::string& message)
{
    std::string why;
    // Tested before anything else, so a bad save path ends the start instead of surfacing when the
    // session is over.
    if (!options.saveonexit.empty() && !checkwhole(options.saveonexit, why)) {
        message = "--save-on-exit: " + why;
        return false;
    }
    // The file is read into a separate object, and r is touched only once the read has succeeded.
    savedrun loaded;
    if (!options.load.empty() && !readpopulation(options.load, loaded, why)) {
        message = "--load: " + why;
        return false;
    }
    if (!options.load.empty()) {
        applypopulation(loaded, r);
        record.kept = loaded.kept;
    }
    record.tracked = !options.saveonexit.empty();
    // Comes after applypopulation, so a series begun for a file without one starts from the run as
    // loaded.
    if (record.tracked)
        record.series = loaded.hasseries ? loaded.series : startseries(r.iterations, false);
    // --seed wins, then the clock when no file is loaded, then the file's seed. With --seed 7 and
    // --load, both seed and r.random become 7.
    seed = options.seed           ? *options.seed
           : options.load.empty() ? static_cast<std::uint32_t>(std::time(nullptr))
                                  : loaded.seed;
    if (options.seed || options.load.empty())
        r.random = seed;
    // A loaded run goes on with the file's random state, which --seed would replace.
    if (options.seed || options.load.empty())
        std::printf("seed %u\n", seed);
    else
        std::printf("seed %u (the loaded run's; --load %s alone repeats this session)\n", seed, options.load.c_str());
    // Pushes the line out now, since a redirected stdout would otherwise hold it back while the
    // program runs.
    std::fflush(stdout);
    return true;
}

bool endsession(const vieweroptions& options, const run& r, std::uint32_t seed, const sessionrecord& record,
                std::string& message)
{
    std::string why, notice;
    if (options.saveonexit.empty())
        return true;
    // Closed on a copy because record is const here.
    historyseries series = record.series;
    closeseries(series, r);
    if (savepopulation(r, options.saveonexit, seed, why, notice, {record.tracked ? &series : nullptr, record.kept})) {
        // A notice accompanies a successful save, so it goes to stderr and the result stays true.
        if (!notice.empty())
            std::fprintf(stderr, "formwright: --save-on-exit: %s\n", notice.c_str());
        return true;
    }
    message = "--save-on-exit: " + why;
    return false;
}
