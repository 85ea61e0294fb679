// Rows are written as the generations run, because the engine's ring keeps only the
// last 256 of them. After a generation every slot holds the fit values of the generation
// just evaluated (a child keeps those of the record it replaced), so the population's
// figures are those of the evaluated generation, and the last slot holds its worst.
#include "tools/evolve/history.h"

#include <cmath>

#include "engine/fitcache.h"

populationfigures currentfigures(const run& r)
{
    double sum = 0.0;
    for (const chrome& c : allchromes(r))
        sum += c.fitness;
    const double mean = sum / population;
    double squares = 0.0;
    for (const chrome& c : allchromes(r))
        squares += (c.fitness - mean) * (c.fitness - mean);
    return {mean, std::sqrt(squares / population), r.chromes[population - 1].fitness};
}

void writehistoryheader(std::FILE* file)
{
    std::fputs(
        "generation,rank251_fitness,rank251_anglefit,rank251_lengthfit,best_fitness,best_anglefit,"
        "best_lengthfit,mean_fitness,sd_fitness,worst_fitness,evaluations\n",
        file);
}

void writehistoryrow(std::FILE* file, const run& r)
{
    const double* ranked = r.graph[(r.gindex + glength - 1) % glength];
    const chrome& best = r.chromes[0];
    const populationfigures figures = currentfigures(r);
    std::fprintf(file, "%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%d\n", r.iterations, ranked[0],
                 ranked[1], ranked[2], best.fitness, best.anglefit, best.lengthfit, figures.mean, figures.sd,
                 figures.worst, lastevaluated(r));
}
