// A row reads every record twice (for the centroid, then for each record's distance from
// it), so the passes are split among the run's team: the centroid by vertices, the
// distances by records. Every sum runs in slot order (each centroid coordinate over the
// records, the distances' total over the slots), so no figure depends on the team. The
// loops take records several at a time: the centroid's sums stay in registers across a
// group of records in cache, and the distances of records side by side fill the processor
// where one record's sum would wait on itself.
#include "formats/generationrow.h"

#include <algorithm>
#include <cmath>

#include "engine/fitcache.h"
#include "geometry/shapes.h"
#include "runtime/team.h"

namespace {

constexpr int sidebyside = 8;        // records a pass takes at once
constexpr int distancerecords = 40;  // records a chunk measures
static_assert(population % distancerecords == 0 && distancerecords % sidebyside == 0,
              "the chunks cover the population in whole passes");

struct diversitywork {
    const chrome* records[population];  // in rank order, wherever the run keeps them
    int centroidchunks;                 // one a member: each reads every record
    vertex centroid[vertex_count];
    double distances[population];
};

// The centroid's vertices first to end, each summed over the records in slot order: the
// records come a group at a time, whose genes the sums pass while they stay in cache.
void sumvertices(const chrome* const* records, int first, int end, vertex* sums)
{
    for (int i = 0; i < population; i += sidebyside)
        for (int k = first; k < end; ++k) {
            vertex sum = sums[k];
            for (int j = 0; j < sidebyside; ++j) {
                const vertex& g = records[i + j]->genes[k];
                sum.x += g.x;
                sum.y += g.y;
                sum.z += g.z;
            }
            sums[k] = sum;
        }
}

void centroidchunk(void* work, int chunk) noexcept
{
    diversitywork& w = *static_cast<diversitywork*>(work);
    const int first = chunk * vertex_count / w.centroidchunks, end = (chunk + 1) * vertex_count / w.centroidchunks;
    vertex sums[vertex_count] = {};
    sumvertices(w.records, first, end, sums);
    for (int k = first; k < end; ++k)
        w.centroid[k] = vertex{sums[k].x / population, sums[k].y / population, sums[k].z / population};
}

// Each record's distance: the square root of its genes' squared distances from the
// centroid, summed vertex by vertex.
void distancechunk(void* work, int chunk) noexcept
{
    diversitywork& w = *static_cast<diversitywork*>(work);
    // From the last records back, which the centroid's pass read last and may still be in cache.
    const int block = population / distancerecords - 1 - chunk;
    for (int first = block * distancerecords; first < (block + 1) * distancerecords; first += sidebyside) {
        double squares[sidebyside] = {};
        for (int k = 0; k < vertex_count; ++k) {
            const vertex m = w.centroid[k];
            for (int j = 0; j < sidebyside; ++j) {
                const vertex& g = w.records[first + j]->genes[k];
                const double dx = g.x - m.x, dy = g.y - m.y, dz = g.z - m.z;
                squares[j] += dx * dx + dy * dy + dz * dz;
            }
        }
        for (int j = 0; j < sidebyside; ++j)
            w.distances[first + j] = std::sqrt(squares[j]);
    }
}

double genediversity(const run& r)
{
    diversitywork work;
    for (int k = 0; k < population; ++k)
        work.records[k] = &rankedrecord(r, k);
    work.centroidchunks = std::min(teamsize(*r.crew), vertex_count);
    const teamphase phases[] = {{work.centroidchunks, centroidchunk, &work},
                                {population / distancerecords, distancechunk, &work}};
    runphases(*r.crew, phases, 2);
    double sum = 0.0;
    for (double d : work.distances)
        sum += d;
    return sum / population;
}

}  // namespace

// After a generation every slot holds the fit values of the generation just evaluated (a
// child keeps those of the record it replaced), so the population's figures are those of
// the evaluated generation, and the last slot holds its worst.
historyrow currenthistoryrow(const run& r)
{
    historyrow row;
    row.generation = r.iterations;
    const double* ranked = r.graph[(r.gindex + glength - 1) % glength];
    row.ranked = ranked[0];
    row.anglefit = ranked[1];
    row.lengthfit = ranked[2];
    const chrome& best = rankedrecord(r, 0);
    row.best = best.fitness;
    row.bestanglefit = best.anglefit;
    row.bestlengthfit = best.lengthfit;
    double sum = 0.0;
    for (const chrome& c : allchromes(r))
        sum += c.fitness;
    row.mean = sum / population;
    double squares = 0.0;
    for (const chrome& c : allchromes(r))
        squares += (c.fitness - row.mean) * (c.fitness - row.mean);
    row.sd = std::sqrt(squares / population);
    row.worst = rankedrecord(r, population - 1).fitness;
    row.evaluations = lastevaluated(r);
    row.diversity = genediversity(r);
    return row;
}

historyseries startseries(int start, bool randomized)
{
    historyseries series = makehistoryseries(seriescapacity);
    series.start = start;
    series.randomized = randomized;
    return series;
}

void keepgeneration(historyseries& series, const run& r)
{
    if (seriestakes(series, r.iterations))
        addtoseries(series, currenthistoryrow(r));
}

void closeseries(historyseries& series, const run& r)
{
    if (r.iterations > 0 && (!series.any || series.last.generation != r.iterations))
        setlast(series, currenthistoryrow(r));
}
