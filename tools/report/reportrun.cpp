// The summary beside a history is optional, but when it is there it must be a summary:
// a damaged one is refused rather than silently grouping the run alone.
#include "tools/report/reportrun.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "formats/populationfile.h"
#include "formats/settingfields.h"
#include "tools/evolve/history.h"
#include "tools/evolve/summary.h"

namespace {

bool readtext(const std::string& path, std::string& text, std::string& why)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read '" + path + "'";
        return false;
    }
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        in.setstate(std::ios::badbit);
    }
    if (in.bad()) {
        why = "cannot read '" + path + "'";
        return false;
    }
    return true;
}

std::string besidesummary(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (extension ? path.substr(0, dot) : path) + ".json";
}

// The algorithm's settings from the summary's names and words; the rest keep their
// start-up values, which no run changes.
bool settingsof(const nlohmann::json& reported, settingvalues& values)
{
    values = startvalues;
    for (const settingfield& field : settingfields) {
        if (field.reportname == nullptr)
            continue;
        const auto found = reported.find(field.reportname);
        if (found == reported.end())
            return false;
        const bool good = std::visit(
            [&](auto member) {
                auto& value = values.*member;
                using type = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<type, bool>) {
                    if (!found->is_string() || (*found != field.yes && *found != field.no))
                        return false;
                    value = *found == field.yes;
                } else if constexpr (std::is_same_v<type, int>) {
                    if (!found->is_number_integer())
                        return false;
                    value = found->get<int>();
                } else {
                    if (!found->is_number())
                        return false;
                    value = found->get<double>();
                }
                return true;
            },
            field.member);
        if (!good)
            return false;
    }
    return true;
}

bool seedof(const nlohmann::json& object, std::uint32_t& seed)
{
    const auto found = object.find("seed");
    if (found == object.end() || !found->is_number_unsigned() || found->get<unsigned long long>() > UINT32_MAX)
        return false;
    seed = found->get<std::uint32_t>();
    return true;
}

// The seed and settings of each run: of an islands run, each island's from the summary's
// "islands" (its own settings where it names them, else the run's). An island the summary
// does not list (the results of island 0 alone, after a timeout) keeps the run's settings
// and no seed.
bool readsummary(const std::string& path, std::vector<reportrun>& runs, std::string& why)
{
    std::string text;
    if (!readtext(path, text, why))
        return false;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    settingvalues values;
    std::uint32_t seed = 0;
    bool good = !doc.is_discarded() && doc.is_object() && doc.value("format", "") == summaryformat &&
                doc.contains("settings") && settingsof(doc["settings"], values) && seedof(doc, seed);
    const bool islands = good && runs.front().island >= 0;
    if (islands)
        good = doc.contains("islands") && doc["islands"].is_array();
    for (reportrun& run : runs) {
        run.settings = values;
        run.seed = seed;
        if (!good || !islands)
            continue;
        run.seed.reset();
        for (const nlohmann::json& island : doc["islands"]) {
            std::uint32_t own = 0;
            if (!island.is_object() || !island.contains("island") || !island["island"].is_number_integer() ||
                !seedof(island, own)) {
                good = false;
                break;
            }
            if (island["island"] != run.island)
                continue;
            run.seed = own;
            if (island.contains("settings") && !settingsof(island["settings"], *run.settings))
                good = false;
        }
    }
    if (!good) {
        why = "'" + path + "': not the summary of a run";
        return false;
    }
    return true;
}

// An islands run's history: a history's columns with "island" after "generation", and
// the rows of every island, each in order of its generations.
std::string islandsheader()
{
    const std::string header = historyheader();
    const std::size_t comma = header.find(',');
    return header.substr(0, comma) + ",island" + header.substr(comma);
}

bool readislandrows(const std::string& path, const std::string& text, std::vector<reportrun>& runs, std::string& why)
{
    constexpr int mostislands = 1 << 16;
    const bool read = eachline(text, 2, [&](long line, const std::string& words) {
        const std::size_t first = words.find(','), second = words.find(',', first + 1);
        int island = -1;
        historyrow row;
        std::string bad = "no island";
        if (first != std::string::npos && second != std::string::npos) {
            const auto [stop, error] = std::from_chars(words.data() + first + 1, words.data() + second, island);
            if (error != std::errc() || stop != words.data() + second || island < 0 || island >= mostislands)
                bad = "'" + words.substr(first + 1, second - first - 1) + "' is not an island";
            else if (parsehistoryrow(words.substr(0, first) + words.substr(second), row, bad))
                bad.clear();
        }
        if (!bad.empty()) {
            why = "'" + path + "': line " + std::to_string(line) + ": " + bad;
            return false;
        }
        auto found = std::find_if(runs.begin(), runs.end(), [&](const reportrun& r) { return r.island == island; });
        if (found == runs.end()) {
            runs.push_back(reportrun{path, {}, {}, island, makehistoryseries(reportcapacity)});
            found = runs.end() - 1;
        }
        // Generation 0 is the start no generation has evaluated: its fit values are not the run's.
        if (row.generation > 0 && (!found->series.any || row.generation > found->series.last.generation))
            addtoseries(found->series, row);
        else if (row.generation > 0) {
            why = "'" + path + "': line " + std::to_string(line) + ": island " + std::to_string(island) +
                  "'s generations do not rise";
            return false;
        }
        return true;
    });
    if (!read)
        return false;
    std::sort(runs.begin(), runs.end(), [](const reportrun& a, const reportrun& b) { return a.island < b.island; });
    return true;
}

// A population file formwright-evolve wrote with --save or --checkpoint brings its seed,
// settings and the run's whole history series.
bool readpopulationrun(const std::string& path, reportrun& run, std::string& why)
{
    savedrun saved;
    if (!readpopulation(path, saved, why))
        return false;
    if (!saved.hasseries) {
        why = "'" + path +
              "': a population file without the run's history (written by the window, an island or "
              "an older version)";
        return false;
    }
    run.path = path;
    run.settings = saved.settings;
    run.seed = saved.seed;
    run.series = std::move(saved.series);
    return true;
}

}  // namespace

bool readreportruns(const std::string& path, std::vector<reportrun>& runs, std::string& why)
{
    std::vector<reportrun> read(1);
    read[0].path = path;
    read[0].series = makehistoryseries(reportcapacity);
    std::string text;
    if (!readtext(path, text, why))
        return false;
    if (!text.empty() && text.front() == '{') {
        if (!readpopulationrun(path, read[0], why))
            return false;
        runs.push_back(std::move(read[0]));
        return true;
    }
    const std::size_t lineend = text.find_first_of("\r\n");
    if (text.compare(0, lineend, islandsheader()) == 0) {
        read.clear();
        if (!readislandrows(path, text, read, why))
            return false;
    } else {
        // Generation 0 is the start no generation has evaluated: its fit values are not the run's.
        const auto take = [&](const historyrow& row) {
            if (row.generation > 0)
                addtoseries(read[0].series, row);
        };
        if (!readhistory(text, take, why)) {
            why = "'" + path + "': " + why;
            return false;
        }
    }
    if (read.empty() || std::any_of(read.begin(), read.end(), [](const reportrun& r) { return !r.series.any; })) {
        why = "'" + path + "': a history without the rows of any generation";
        return false;
    }
    const std::string summary = besidesummary(path);
    if (summary != path && std::ifstream(summary) && !readsummary(summary, read, why))
        return false;
    for (reportrun& run : read)
        runs.push_back(std::move(run));
    return true;
}
