// Numbers are JSON numbers with the shortest digits that read back exactly.
#include "tools/evolve/summary.h"

#include <nlohmann/json.hpp>

#include "engine/generation.h"
#include "engine/population.h"
#include "formwright/version.h"
#include "geometry/settings.h"

void writesummary(std::FILE* file, const runsummary& run)
{
    using nlohmann::json;
    const chrome& best = chromes[0];
    const json doc = {
        {"program", "formwright-evolve"},
        {"version", formwrightversion},
        {"seed", run.seed},
        {"settings",
         {{"offset", length},
          {"mutation", mutation},
          {"angle_factor", factor_angle},
          {"length_factor", factor_length},
          {"cross", cross ? "swap" : "blend"},
          {"mutate", mutants ? "simple" : "depth"}}},
        {"generations_asked", run.asked},
        {"generations_done", run.done},
        {"iterations", iterations},
        {"interrupted", run.interrupted},
        {"seconds", run.seconds},
        {"generations_per_second", run.seconds > 0.0 ? run.done / run.seconds : 0.0},
        {"best", {{"fitness", best.fitness}, {"anglefit", best.anglefit}, {"lengthfit", best.lengthfit}}}};
    std::fputs(doc.dump(2).c_str(), file);
    std::fputc('\n', file);
}
