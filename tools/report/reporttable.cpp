// Reals are written with 17 significant digits in the CSV and shortest round-trip digits
// in the JSON, so either reads back exactly.
#include "tools/report/reporttable.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

// A CSV field: quoted when it holds a comma, a quote or a line end, quotes doubled.
std::string field(const std::string& text)
{
    // An empty text also passes here and stays an empty field; 5" bar comes out as "5"" bar".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string real(double value)
{
    // The longest result, a negative number with a three-digit exponent, takes 24 characters and
    // the closing zero, so 40 always suffice. 0.1 becomes 0.10000000000000001.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

nlohmann::json spreadjson(const spread& s)
{
    return {{"low", s.low}, {"median", s.median}, {"high", s.high}};
}

}  // namespace

std::string reportcsv(const std::vector<reportgroup>& groups)
{
    std::string text =
        "group,settings,file,island,seed,generation,best_fitness,best_anglefit,best_lengthfit,mean_fitness,"
        "diversity\n";
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const reportrun* run : groups[g].runs) {
            const historyrow& last = run->series.last;
            // Each row must fill the header's eleven columns in its order, so an unknown value
            // leaves its field empty but keeps its comma. Island 0 and seed 0 are real values and
            // are written: the tests are for a negative island and an absent seed.
            text += std::to_string(g + 1) + "," + field(run->settings ? groups[g].label : "") + "," + field(run->path) +
                    "," + (run->island >= 0 ? std::to_string(run->island) : "") + "," +
                    (run->seed ? std::to_string(*run->seed) : "") + "," + std::to_string(last.generation) + "," +
                    real(last.best) + "," + real(last.bestanglefit) + "," + real(last.bestlengthfit) + "," +
                    real(last.mean) + "," + real(last.diversity) + "\n";
        }
    return text;
}

std::string reportjson(const std::vector<reportgroup>& groups)
{
    using nlohmann::json;
    // Made an array explicitly, so that no groups gives [] and not null.
    json list = json::array();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const reportgroup& group = groups[g];
        json runs = json::array();
        for (const reportrun* run : group.runs) {
            const historyrow& last = run->series.last;
            // Braces holding only name and value pairs become a JSON object. Unknowns are null
            // here, where the CSV leaves a field empty.
            runs.push_back(
                {{"file", run->path},
                 {"island", run->island >= 0 ? json(run->island) : json(nullptr)},
                 {"seed", run->seed ? json(*run->seed) : json(nullptr)},
                 {"generation", last.generation},
                 {"best", {{"fitness", last.best}, {"anglefit", last.bestanglefit}, {"lengthfit", last.bestlengthfit}}},
                 {"mean_fitness", last.mean},
                 {"diversity", last.diversity}});
        }
        // A group must hold at least one run, since front() on an empty list is undefined. Its
        // first run decides whether the label or null is written.
        list.push_back({{"group", g + 1},
                        {"settings", group.runs.front()->settings ? json(group.label) : json(nullptr)},
                        {"runs", runs},
                        {"best_fitness", spreadjson(group.best)},
                        {"mean_fitness", spreadjson(group.mean)}});
    }
    const json doc = {{"format", reportformat}, {"format_version", reportformatversion}, {"groups", list}};
    // The library sorts an object's keys by name, so the order written above does not show in the
    // text. It throws on strings that are not UTF-8, paths included, and writes a NaN or infinity
    // as null.
    return doc.dump(2) + "\n";
}
