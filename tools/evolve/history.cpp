// Rows are written as the generations run, because the engine's ring keeps only the
// last 256 of them. After a generation every slot holds the fit values of the generation
// just evaluated (a child keeps those of the record it replaced), so the population's
// figures are those of the evaluated generation, and the last slot holds its worst.
#include "tools/evolve/history.h"

#include <charconv>
#include <fstream>
#include <cmath>
#include <cstdlib>

#include "engine/fitcache.h"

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

bool continuehistory(const std::string& path, int loaded, int every, std::FILE* out, bool& continued, std::string& why)
{
    continued = false;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (path == "-" || !in || !std::getline(in, line))
        return true;
    const auto trimmed = [](std::string& text) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
    };
    trimmed(line);
    if (line != historyheader()) {
        why = "'" + path + "' is not a history (its first line is not the header)";
        return false;
    }
    std::fputs((line + "\n").c_str(), out);
    std::string last;
    while (std::getline(in, line)) {
        trimmed(line);
        std::fputs((line + "\n").c_str(), out);
        last = line;
    }
    historyrow row;
    std::string bad;
    if (last.empty() || !parsehistoryrow(last, row, bad)) {
        why = "'" + path + "' does not end with a row of a history";
        return false;
    }
    if (row.generation > loaded || loaded - row.generation >= every) {
        why = "'" + path + "' ends at generation " + std::to_string(row.generation) +
              ", not at the loaded generation " + std::to_string(loaded);
        return false;
    }
    continued = true;
    return true;
}
