// The population dump. Numbers use the C library's formatting in the "C" locale.
#include "engine/dump.h"

#include <cstdio>
#include <string>

#include "storage/wholefile.h"

#ifdef _WIN32
// The extern declaration in the header gives this const pointer external linkage; alone it would
// be private to this source.
const char* const dumppath = "c:\\ga.txt";
#else
const char* const dumppath = "ga.txt";
#endif

bool writedump(const run& r, std::FILE* file)
{
    // Takes ranks 0, 100, 200 and so on, not a run of neighbours.
    for (int i = 0; i < population; i += 100) {
        const chrome& c = rankedrecord(r, i);
        std::fprintf(file, "i: %d L: %.5f g: %d f: %.5f a: %.5f l: %.5f d: ", i, r.settings.length, c.generation,
                     c.fitness, c.anglefit, c.lengthfit);
        for (const vertex& g : c.genes)
            std::fprintf(file, "{%.3f,%.3f,%.3f}, ", g.x, g.y, g.z);
        std::fprintf(file, "\n");
    }
    // The stream's error flag stays set once raised, so one test covers every fprintf above.
    return std::ferror(file) == 0;
}

bool dumpdatato(const run& r, const char* path)
{
    wholefile out;
    std::string why;
    if (!openwhole(out, path, filemode::text, why))
        return false;
    writedump(r, out.file);
    return commitwhole(out, why);
}

void dumpdata(const run& r)
{
    dumpdatato(r, dumppath);
}
