// Each round runs every team size in turn from one steady-state population, with the
// team's probe set: the probe adds two clock readings per chunk, so the rates here are
// a little below the scaling table's.
#include "bench/phase_times.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/median.h"
#include "bench/steadystate.h"
#include "engine/fitcache.h"
#include "engine/generation.h"
#include "runtime/cpus.h"
#include "runtime/team.h"

namespace {

struct phasecase {
    int threads;
    std::vector<double> open[probedphases], chunks[probedphases], rates;
};

void measure(phasecase& c, const run& start, int generations)
{
    run r = start;
    team crew;
    resizeteam(crew, c.threads);
    r.crew = &crew;
    nextgeneration(r);  // the first one evaluates every record
    teamprobe probe;
    crew.probe = &probe;
    const auto begin = std::chrono::steady_clock::now();
    for (int g = 0; g < generations; ++g)
        nextgeneration(r);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    crew.probe = nullptr;
    c.rates.push_back(generations / seconds);
    for (int p = 0; p < probedphases; ++p) {
        c.open[p].push_back(static_cast<double>(probe.open[p].load()) / generations / 1000.0);
        c.chunks[p].push_back(static_cast<double>(probe.chunks[p].load()) / generations / 1000.0);
    }
}

}  // namespace

void printphasetimes(int rounds, int generations)
{
    run start;
    steadystate(start, 1);
    // The same population bred on with the depth mutation, whose plan draws many times more.
    run depth = start;
    depth.settings.mutants = false;
    struct settingscase {
        const char* name;
        const run* start;
        std::vector<phasecase> cases;
    } settings[] = {{"simple mutation (the default)", &start, {}}, {"depth mutation", &depth, {}}};
    for (settingscase& s : settings)
        for (int threads : {1, 2, 8, availablecpus()})
            if (threads <= availablecpus() && (s.cases.empty() || threads > s.cases.back().threads))
                s.cases.push_back({threads, {}, {}, {}});
    for (int round = 0; round < rounds; ++round)
        for (settingscase& s : settings)
            for (phasecase& c : s.cases)
                measure(c, *s.start, generations);
    std::printf(
        "Phase times per generation, us (opening to end / chunks summed over the members), median of %d "
        "rounds of %d generations\n",
        rounds, generations);
    for (const settingscase& s : settings) {
        std::printf("  %s\n", s.name);
        for (const phasecase& c : s.cases) {
            std::printf("  %2d thread%s %6.0f generations/s:", c.threads, c.threads == 1 ? " " : "s", median(c.rates));
            for (int p = 0; p < probedphases; ++p)
                if (median(c.chunks[p]) > 0.0)
                    std::printf("  %d: %6.1f / %6.1f", p + 1, median(c.open[p]), median(c.chunks[p]));
            std::printf("\n");
        }
    }
    std::fflush(stdout);
}
