// Rows are written as the generations run, because the engine's ring keeps only the
// last 256 of them. After a generation every slot holds the fit values of the generation
// just evaluated (a child keeps those of the record it replaced), so the population's
// figures are those of the evaluated generation, and the last slot holds its worst.
#include "tools/evolve/history.h"

#include <cmath>

#include "engine/fitcache.h"
#include "engine/generation.h"
#include "engine/population.h"

namespace {

// Sums run in slot order, so the figure is the same at any thread count.
double genediversity()
{
    vertex centroid[vertex_count] = {};
    for (const chrome& c : allchromes())
        for (int k = 0; k < vertex_count; ++k) {
            centroid[k].x += c.genes[k].x;
            centroid[k].y += c.genes[k].y;
            centroid[k].z += c.genes[k].z;
        }
    for (vertex& v : centroid)
        v = vertex{v.x / population, v.y / population, v.z / population};
    double sum = 0.0;
    for (const chrome& c : allchromes()) {
        double squares = 0.0;
        for (int k = 0; k < vertex_count; ++k) {
            const double dx = c.genes[k].x - centroid[k].x, dy = c.genes[k].y - centroid[k].y,
                         dz = c.genes[k].z - centroid[k].z;
            squares += dx * dx + dy * dy + dz * dz;
        }
        sum += std::sqrt(squares);
    }
    return sum / population;
}

}  // namespace

populationfigures currentfigures()
{
    double sum = 0.0;
    for (const chrome& c : allchromes())
        sum += c.fitness;
    const double mean = sum / population;
    double squares = 0.0;
    for (const chrome& c : allchromes())
        squares += (c.fitness - mean) * (c.fitness - mean);
    return {mean, std::sqrt(squares / population), chromes[population - 1].fitness, genediversity()};
}

void writehistoryheader(std::FILE* file)
{
    std::fputs(
        "generation,rank251_fitness,rank251_anglefit,rank251_lengthfit,best_fitness,best_anglefit,"
        "best_lengthfit,mean_fitness,sd_fitness,worst_fitness,evaluations,diversity\n",
        file);
}

void writehistoryrow(std::FILE* file)
{
    const double* ranked = graph[(gindex + glength - 1) % glength];
    const chrome& best = chromes[0];
    const populationfigures figures = currentfigures();
    std::fprintf(file, "%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%d,%.17g\n", iterations, ranked[0],
                 ranked[1], ranked[2], best.fitness, best.anglefit, best.lengthfit, figures.mean, figures.sd,
                 figures.worst, lastevaluated(), figures.diversity);
}
