// Rows are written as the generations run, because the engine's ring keeps only the
// last 256 of them.
#include "tools/evolve/history.h"

#include "engine/generation.h"
#include "engine/population.h"

void writehistoryheader(std::FILE* file)
{
    std::fputs("generation,fitness,anglefit,lengthfit,best_fitness,best_anglefit,best_lengthfit\n", file);
}

void writehistoryrow(std::FILE* file)
{
    const double* ranked = graph[(gindex + glength - 1) % glength];
    const chrome& best = chromes[0];
    std::fprintf(file, "%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n", iterations, ranked[0], ranked[1], ranked[2],
                 best.fitness, best.anglefit, best.lengthfit);
}
