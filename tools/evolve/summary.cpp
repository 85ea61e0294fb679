// Numbers are JSON numbers with the shortest digits that read back exactly.
#include "tools/evolve/summary.h"

#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "engine/generation.h"
#include "engine/population.h"
#include "formats/settingfields.h"
#include "formwright/version.h"
#include "geometry/settings.h"

namespace {

// The algorithm's settings under their command-line names, a switch by the word for its value.
nlohmann::json reportedsettings(const settingvalues& values)
{
    // Starts as an empty object, since a default json value is null: with no field to report the
    // text is then {} and not null.
    nlohmann::json doc = nlohmann::json::object();
    for (const settingfield& field : settingfields) {
        // A null reportname keeps a field out of the summary. The test must come before the visit,
        // which uses the name as a key.
        if (field.reportname == nullptr)
            continue;
        // The member pointers differ in type from field to field, so the lambda is generic and is
        // compiled once for each type the variant can hold.
        std::visit(
            [&](auto member) {
                // decltype gives a const reference here. Without decay_t the comparison with bool
                // would fail for every field, and switches would come out as true or false instead
                // of their words.
                const auto& value = values.*member;
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
                    doc[field.reportname] = value ? field.yes : field.no;
                else
                    doc[field.reportname] = value;
            },
            field.member);
    }
    return doc;
}

}  // namespace

std::string reportedsettingstext(const settingvalues& values)
{
    // Without an indent argument dump puts the whole object on one line, unlike the indented file
    // writesummary makes.
    return reportedsettings(values).dump();
}

void writesummary(std::FILE* file, const runsummary& run, const ::run& r)
{
    using nlohmann::json;
    // Record 0 is taken as the best without a search, so the population must be in order, best
    // first, when this is called.
    const chrome& best = r.chromes[0];
    // The json type sorts its keys, so the file lists them alphabetically and not in this order. A
    // NaN fit value is dumped as null. 50 generations in 2.5 seconds give a speed of 20; a run
    // that took no time gets 0 instead of a division by zero.
    const json doc = {{"format", summaryformat},
                      {"format_version", summaryformatversion},
                      {"program", "formwright-evolve"},
                      {"program_version", formwrightversion},
                      {"version", formwrightversion},
                      {"seed", run.seed},
                      {"settings", reportedsettings(r.settings)},
                      {"start_generation", run.started},
                      {"generations_asked", run.asked},
                      {"generations_done", run.done},
                      {"iterations", r.iterations},
                      {"interrupted", run.interrupted},
                      {"threads", run.threads},
                      {"threads_asked", run.threadsasked == 0 ? json("auto") : json(run.threadsasked)},
                      {"seconds", run.seconds},
                      {"generations_per_second", run.seconds > 0.0 ? run.done / run.seconds : 0.0},
                      {"checkpoints_failed", run.checkpointfailures},
                      {"best", {{"fitness", best.fitness}, {"anglefit", best.anglefit}, {"lengthfit", best.lengthfit}}},
                      {"command_line", run.commandline}};
    std::fputs(doc.dump(2).c_str(), file);
    // dump ends at the closing brace, so the last line end is added here.
    std::fputc('\n', file);
}
