// The population dump. Numbers use the C library's formatting in the "C" locale.
#include "engine/dump.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <filesystem>

#include "engine/population.h"
#include "geometry/settings.h"

#ifdef _WIN32
const char* const dumppath = "c:\\ga.txt";
#else
const char* const dumppath = "ga.txt";
#endif

static bool writerecords(std::FILE* file)
{
    for (int i = 0; i < population; i += 100) {
        const chrome& c = chromes[i];
        std::fprintf(file, "i: %d L: %.5f g: %d f: %.5f a: %.5f l: %.5f d: ", i, length, c.generation, c.fitness,
                     c.anglefit, c.lengthfit);
        for (const vertex& g : c.genes)
            std::fprintf(file, "{%.3f,%.3f,%.3f}, ", g.x, g.y, g.z);
        std::fprintf(file, "\n");
    }
    return std::ferror(file) == 0;
}

bool dumpdatato(const char* path)
{
    const std::string temporary = std::string(path) + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "w+");
    if (!file)
        return false;
    const bool written = writerecords(file);
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void dumpdata()
{
    dumpdatato(dumppath);
}
