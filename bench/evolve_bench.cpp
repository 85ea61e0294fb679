// What formwright-evolve costs on top of the engine: its run of the generations, without
// progress, against a bare loop of nextgeneration over the same generations, alternated in
// one process. Usage: evolve_bench [generations [threads [rounds]]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchhelp.h"
#include "bench/median.h"
#include "engine/generation.h"
#include "engine/population.h"
#include "engine/restart.h"
#include "geometry/settings.h"
#include "geometry/shapes.h"
#include "tools/evolve/run.h"

namespace {

// The bare loop and the tool's options take the same seed, which lets their final populations be
// compared.
constexpr std::uint32_t seed = 1;

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The engine's own loop, from the same start as the tool's run.
void bareloop(run& r, int generations)
{
    // The caller passes the same run every round, so it starts over here; otherwise a round would
    // breed on from the population the last one left.
    restart(r, seed);
    randgeneration(r);
    for (int g = 0; g < generations; ++g)
        nextgeneration(r);
}

}  // namespace

// Exits with 2 when a run cannot be prepared and with 1 when the populations differ, in both cases
// before any figure is printed.
int main(int argc, char** argv)
{
    if (askedforhelp(argc, argv,
                     "Usage: evolve_bench [GENERATIONS [THREADS [ROUNDS]]]\n"
                     "formwright-evolve's run of the generations against a bare loop of them, in\n"
                     "alternating rounds (default 2000 generations, 1 thread, 5 rounds).\n"))
        return 0;
    const int generations = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 1;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    initnormals();

    evolveoptions plain;
    plain.generations = generations;
    plain.seed = seed;
    plain.randomize = true;
    plain.threads = threads;
    evolveoptions withhistory = plain;
    withhistory.history = (std::filesystem::temp_directory_path() / "evolve_bench_history.csv").string();

    std::string message;
    evolverun run;
    if (!preparerun(plain, run, message)) {
        std::fprintf(stderr, "evolve_bench: %s\n", message.c_str());
        return 2;
    }
    ::run barerun;
    std::vector<double> bare, tool, history;
    static chrome expected[population], ended[population];
    // The three take turns at going first, so drift in the machine's speed falls on each alike.
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 3; ++turn) {
            // 0 is the bare loop, 1 the tool's plain run, 2 the run with history. Round 0 goes 0,
            // 1, 2 and round 1 goes 1, 2, 0.
            const int which = (round + turn) % 3;
            evolverun logged;
            // The run with history is prepared afresh each turn, before the clock starts, so its
            // preparation is not in the figure.
            if (which == 2 && !preparerun(withhistory, logged, message)) {
                std::fprintf(stderr, "evolve_bench: %s\n", message.c_str());
                return 2;
            }
            const auto start = std::chrono::steady_clock::now();
            if (which == 0)
                bareloop(barerun, generations);
            else if (which == 1)
                evolve(plain, run, false);
            else
                evolve(withhistory, logged, false);
            (which == 0 ? bare : which == 1 ? tool : history).push_back(seconds(start));
            // The time is already taken, so neither this call nor the copy below counts towards
            // it.
            if (which == 2)
                discardwhole(logged.history);
            const chrome* last = rankedrecords(which == 0 ? barerun : which == 1 ? run.state : logged.state);
            // Copied now because logged ends with the turn. The tool's two turns share ended, so
            // the later one in the round is what gets compared.
            std::memcpy(which == 0 ? expected : ended, last, sizeof expected);
        }
        // Waits for all three turns, as the bare loop may run last. Times are comparable only if
        // the same generations were bred, so a single differing byte ends the benchmark.
        if (std::memcmp(expected, ended, sizeof expected) != 0) {
            std::fprintf(stderr, "evolve_bench: the tool's run and the bare loop ended differently\n");
            return 1;
        }
    }
    // With the default 5 rounds each figure is the third smallest of its times.
    const double b = median(bare), t = median(tool), h = median(history);
    std::printf("%d generations, %d thread%s, median of %d rounds\n", generations, threads, threads == 1 ? "" : "s",
                rounds);
    std::printf("bare nextgeneration loop: %.3f s (%.0f generations/s)\n", b, generations / b);
    // The ratio is of times, so above 1 means slower than the bare loop: 2.1 s against 2.0 s
    // prints 1.0500.
    std::printf("formwright-evolve run:    %.3f s (%.0f generations/s), ratio to bare %.4f\n", t, generations / t,
                t / b);
    std::printf("  with --history:         %.3f s (%.0f generations/s), ratio to bare %.4f\n", h, generations / h,
                h / b);
    return 0;
}
