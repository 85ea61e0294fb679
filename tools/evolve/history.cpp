// Rows are written as the generations run, because the engine's ring keeps only the
// last 256 of them. After a generation every slot holds the fit values of the generation
// just evaluated (a child keeps those of the record it replaced), so the population's
// figures are those of the evaluated generation, and the last slot holds its worst.
#include "tools/evolve/history.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/fitcache.h"

const historycolumn historycolumns[historycolumncount] = {
    {"generation", &historyrow::generation, nullptr},
    {"rank251_fitness", nullptr, &historyrow::ranked},
    {"rank251_anglefit", nullptr, &historyrow::anglefit},
    {"rank251_lengthfit", nullptr, &historyrow::lengthfit},
    {"best_fitness", nullptr, &historyrow::best},
    {"best_anglefit", nullptr, &historyrow::bestanglefit},
    {"best_lengthfit", nullptr, &historyrow::bestlengthfit},
    {"mean_fitness", nullptr, &historyrow::mean},
    {"sd_fitness", nullptr, &historyrow::sd},
    {"worst_fitness", nullptr, &historyrow::worst},
    {"evaluations", &historyrow::evaluations, nullptr},
    {"diversity", nullptr, &historyrow::diversity},
};

namespace {

// Sums run in slot order, so the figure is the same at any thread count.
double genediversity(const run& r)
{
    vertex centroid[vertex_count] = {};
    for (const chrome& c : allchromes(r))
        for (int k = 0; k < vertex_count; ++k) {
            centroid[k].x += c.genes[k].x;
            centroid[k].y += c.genes[k].y;
            centroid[k].z += c.genes[k].z;
        }
    for (vertex& v : centroid)
        v = vertex{v.x / population, v.y / population, v.z / population};
    double sum = 0.0;
    for (const chrome& c : allchromes(r)) {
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

historyrow currenthistoryrow(const run& r)
{
    historyrow row;
    row.generation = r.iterations;
    const double* ranked = r.graph[(r.gindex + glength - 1) % glength];
    row.ranked = ranked[0];
    row.anglefit = ranked[1];
    row.lengthfit = ranked[2];
    const chrome& best = r.chromes[0];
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
    row.worst = r.chromes[population - 1].fitness;
    row.evaluations = lastevaluated(r);
    row.diversity = genediversity(r);
    return row;
}

std::string historyheader()
{
    std::string header;
    for (const historycolumn& column : historycolumns)
        header += (header.empty() ? "" : ",") + std::string(column.name);
    return header;
}

void writehistoryheader(std::FILE* file)
{
    std::fputs((historyheader() + "\n").c_str(), file);
}

void writehistoryrow(std::FILE* file, const historyrow& row)
{
    const char* separator = "";
    for (const historycolumn& column : historycolumns) {
        if (column.whole)
            std::fprintf(file, "%s%d", separator, row.*column.whole);
        else
            std::fprintf(file, "%s%.17g", separator, row.*column.real);
        separator = ",";
    }
    std::fputc('\n', file);
}

void writehistoryrow(std::FILE* file, const run& r)
{
    writehistoryrow(file, currenthistoryrow(r));
}

// Numbers as the writer writes them: whole numbers in decimal, reals as C's strtod reads
// them (nan and inf included, which the writer writes for such values).
bool parsehistoryrow(const std::string& line, historyrow& row, std::string& why)
{
    std::size_t at = 0;
    for (const historycolumn& column : historycolumns) {
        const std::size_t comma = std::min(line.find(',', at), line.size());
        const std::string field = line.substr(at, comma - at);
        bool good = !field.empty();
        if (good && column.whole) {
            const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), row.*column.whole);
            good = error == std::errc() && stop == field.data() + field.size();
        } else if (good) {
            char* stop = nullptr;
            row.*column.real = std::strtod(field.c_str(), &stop);
            good = *stop == '\0' && !std::isspace(static_cast<unsigned char>(field[0]));
        }
        if (!good || (comma == line.size()) != (&column == &historycolumns[historycolumncount - 1])) {
            why = good ? "not " + std::to_string(historycolumncount) + " fields"
                       : "'" + field + "' is not a value of " + column.name;
            return false;
        }
        at = comma + 1;
    }
    return true;
}
