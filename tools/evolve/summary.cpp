// Numbers are JSON numbers with the shortest digits that read back exactly.
#include "tools/evolve/summary.h"

#include <nlohmann/json.hpp>

#include "geometry/about.h"
#include "geometry/settings.h"

void writesummary(std::FILE* file, const runsummary& run, const ::run& r)
{
    using nlohmann::json;
    const settingvalues& s = r.settings;
    const chrome& best = r.chromes[0];
    const json doc = {
        {"program", "formwright-evolve"},
        {"version", formwrightversion},
        {"seed", run.seed},
        {"settings",
         {{"offset", s.length},
          {"mutation", s.mutation},
          {"angle_factor", s.factor_angle},
          {"length_factor", s.factor_length},
          {"cross", s.cross ? "swap" : "blend"},
          {"mutate", s.mutants ? "simple" : "depth"}}},
        {"generations_asked", run.asked},
        {"generations_done", run.done},
        {"iterations", r.iterations},
        {"interrupted", run.interrupted},
        {"seconds", run.seconds},
        {"generations_per_second", run.seconds > 0.0 ? run.done / run.seconds : 0.0},
        {"best", {{"fitness", best.fitness}, {"anglefit", best.anglefit}, {"lengthfit", best.lengthfit}}}};
    std::fputs(doc.dump(2).c_str(), file);
    std::fputc('\n', file);
}
