// The JSON document is the one a run without islands writes, read back and extended, so
// the two kinds of run share every field they have in common.
#include "tools/islands/summary.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/evolve/memorytext.h"
#include "tools/evolve/settingstext.h"

// An empty list also gives 0, so a caller that indexes results with the answer, as
// printislandsummary does, needs at least one result. When every fitness is NaN the answer is 0
// too.
int bestisland(const std::vector<islandresult>& results)
{
    int best = 0;
    for (int i = 1; i < static_cast<int>(results.size()); ++i) {
        const double fitness = results[i].fitness, leader = results[best].fitness;
        // A comparison with NaN is false, so without the test on leader a NaN at island 0 would
        // keep the lead. Fitnesses NaN, 0.4, 0.7 move best from 0 to 1 to 2. The strict > leaves a
        // tie with the earlier island.
        if (!std::isnan(fitness) && (std::isnan(leader) || fitness > leader))
            best = i;
    }
    return best;
}

double islandseconds(const std::vector<islandresult>& results)
{
    double seconds = 0.0;
    for (const islandresult& r : results)
        seconds = r.seconds > seconds ? r.seconds : seconds;
    return seconds;
}

namespace {

// "island 3" or "another island", as the line on stderr said it.
std::string silentname(const islandsilence& silence)
{
    return silence.island >= 0 ? "island " + std::to_string(silence.island) : std::string("another island");
}

}  // namespace

void printislandsummary(std::FILE* out, const evolveoptions& options, const runsummary& run,
                        const std::vector<islandresult>& results, int islands, const islandsilence* silence)
{
    // The index doubles as the island number, here and in bestisland, so results must stand in
    // island order.
    for (std::size_t i = 0; i < results.size(); ++i) {
        const islandresult& r = results[i];
        // The string settingstext returns lives until the whole call ends, so its c_str() is still
        // valid while fprintf reads it.
        std::fprintf(out, "island %zu (seed %u%s%s): best fitness %.8f, anglefit %.8f, lengthfit %.8f\n", i, r.seed,
                     options.islandsettings.empty() ? "" : "; ",
                     options.islandsettings.empty() ? "" : settingstext(r.settings).c_str(), r.fitness, r.anglefit,
                     r.lengthfit);
    }
    const int best = bestisland(results);
    const islandresult& b = results[best];
    // A run with no measured time reports a rate of 0 instead of dividing by zero. With 500
    // generations in 2 s on 4 islands the line says 250 per island and 1000 in all.
    const double rate = run.seconds > 0.0 ? run.done / run.seconds : 0.0;
    // No newline yet: the clauses on an interrupt or a timeout continue this same line, and the
    // fputc at the end closes it.
    std::fprintf(out,
                 "seed %u: %d island%s, %d generation%s in %.3f s (%.0f generations/s per island, %.0f in all); "
                 "best fitness %.8f on island %d, anglefit %.8f, lengthfit %.8f",
                 run.seed, islands, islands == 1 ? "" : "s", run.done, run.done == 1 ? "" : "s", run.seconds, rate,
                 rate * islands, b.fitness, best, b.anglefit, b.lengthfit);
    if (run.interrupted)
        std::fprintf(out, "; interrupted at generation %d of %d", run.done, options.generations);
    if (silence)
        std::fprintf(out,
                     "; ended on a timeout at generation %d of %d: nothing heard from %s for %g s while %s, "
                     "the results of island 0 alone",
                     run.done, options.generations, silentname(*silence).c_str(), silence->seconds,
                     silence->during.c_str());
    std::fputc('\n', out);
}

// The parameter run hides the type of that name, so the type of state has to be written ::run.
void writeislandsummary(std::FILE* file, const evolveoptions& options, const runsummary& run, const ::run& state,
                        const std::vector<islandresult>& results, int islandcount, const islandsilence* silence)
{
    using nlohmann::json;
    // writesummary writes to a FILE, so its output is caught in memory and parsed. Text that is
    // not valid JSON would make parse throw.
    json doc = json::parse(memorytext([&](std::FILE* memory) { writesummary(memory, run, state); }));
    json islands = json::array();
    for (std::size_t i = 0; i < results.size(); ++i) {
        const islandresult& r = results[i];
        // Braced pairs that start with a string become JSON objects. The settings text is parsed
        // first so that it nests as JSON rather than as one quoted string.
        islands.push_back({{"island", i},
                           {"seed", r.seed},
                           {"settings", json::parse(reportedsettingstext(r.settings))},
                           {"best", {{"fitness", r.fitness}, {"anglefit", r.anglefit}, {"lengthfit", r.lengthfit}}}});
    }
    doc["islands"] = islands;
    // On a run ended by silence this can exceed the length of the islands array, which holds just
    // the islands heard from.
    doc["island_count"] = islandcount;
    // null when the run was not cut short by a silent island; its silent_island null when
    // MPI did not say whom island 0 waited for.
    doc["timeout"] = nullptr;
    // Both branches are wrapped in json because an int and nullptr have no common type for the
    // conditional.
    if (silence)
        doc["timeout"] = {{"silent_island", silence->island >= 0 ? json(silence->island) : json(nullptr)},
                          {"during", silence->during},
                          {"seconds", silence->seconds}};
    doc["best_island"] = bestisland(results);
    doc["migrate_every"] = options.migrateevery;
    doc["migrants"] = options.migrants;
    doc["topology"] = options.shape == topology::ring ? "ring" : options.shape == topology::full ? "full" : "random";
    doc["migrate_policy"] = options.policy == migratepolicy::best ? "best" : "random";
    // Read back from the parsed document, so writesummary must have written this field as a
    // number; get throws on another type.
    const double rate = doc["generations_per_second"].get<double>();
    doc["generations_per_second_in_all"] = rate * static_cast<double>(results.size());
    std::fputs(doc.dump(2).c_str(), file);
    std::fputc('\n', file);
}
