// The summary beside a history is optional, but when it is there it must be a summary:
// a damaged one is refused rather than silently grouping the run alone.
#include "tools/report/reportrun.h"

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

bool readsummary(const std::string& path, reportrun& run, std::string& why)
{
    std::string text;
    if (!readtext(path, text, why))
        return false;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    settingvalues values;
    if (doc.is_discarded() || !doc.is_object() || doc.value("format", "") != summaryformat ||
        !doc.contains("settings") || !settingsof(doc["settings"], values) || !doc.contains("seed") ||
        !doc["seed"].is_number_unsigned() || doc["seed"].get<unsigned long long>() > UINT32_MAX) {
        why = "'" + path + "': not the summary of a run";
        return false;
    }
    run.settings = values;
    run.seed = doc["seed"].get<std::uint32_t>();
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

bool readreportrun(const std::string& path, reportrun& run, std::string& why)
{
    reportrun read;
    read.path = path;
    read.series = makehistoryseries(reportcapacity);
    std::string text;
    if (!readtext(path, text, why))
        return false;
    if (!text.empty() && text.front() == '{') {
        if (!readpopulationrun(path, read, why))
            return false;
        run = std::move(read);
        return true;
    }
    // Generation 0 is the start no generation has evaluated: its fit values are not the run's.
    const auto take = [&](const historyrow& row) {
        if (row.generation > 0)
            addtoseries(read.series, row);
    };
    if (!readhistory(text, take, why)) {
        why = "'" + path + "': " + why;
        return false;
    }
    if (!read.series.any) {
        why = "'" + path + "': a history without the rows of any generation";
        return false;
    }
    const std::string summary = besidesummary(path);
    if (summary != path && std::ifstream(summary) && !readsummary(summary, read, why))
        return false;
    run = std::move(read);
    return true;
}
