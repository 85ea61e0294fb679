// What --checkpoint costs: one write of the population file, and formwright-evolve's run
// with checkpoints at the default interval against the same run without and the same run
// keeping the history series alone (as --plot keeps it: the rows, no file written during
// the run), alternated in one process; then what that write costs at the default interval
// and at a count of 1000 generations. Usage: checkpoint_bench [generations [threads [rounds]]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/median.h"
#include "formats/populationfile.h"
#include "geometry/shapes.h"
#include "tools/evolve/run.h"

namespace {

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double loadaverage()
{
    double load = -1.0;
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1.0;
        std::fclose(file);
    }
    return load;
}

}  // namespace

int main(int argc, char** argv)
{
    const int generations = argc > 1 ? std::atoi(argv[1]) : 3000;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 1;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    initnormals();
    const std::string file = (std::filesystem::temp_directory_path() / "checkpoint_bench.pop").string();

    evolveoptions plain;
    plain.generations = generations;
    plain.seed = 1;
    plain.randomize = true;
    plain.threads = threads;
    plain.quiet = true;
    evolveoptions checkpointed = plain;
    checkpointed.checkpoint = file;
    // A chart asked for keeps the series; evolve() runs the generations only, so none is drawn.
    evolveoptions series = plain;
    series.plot = (std::filesystem::temp_directory_path() / "checkpoint_bench.png").string();
    const evolveoptions* const kinds[] = {&plain, &checkpointed, &series};

    std::string message;
    std::vector<double> times[3], writes;
    std::vector<double>&without = times[0], &with = times[1], &rows = times[2];
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 3; ++turn) {
            const int kind = (round + turn) % 3;
            const bool checkpoints = kind == 1;
            evolverun run;
            if (!preparerun(*kinds[kind], run, message)) {
                std::fprintf(stderr, "checkpoint_bench: %s\n", message.c_str());
                return 2;
            }
            const auto start = std::chrono::steady_clock::now();
            evolve(*kinds[kind], run, false);
            times[kind].push_back(seconds(start));
            // The population the run ends with, written as a checkpoint writes it.
            for (int k = 0; checkpoints && k < 5; ++k) {
                const auto began = std::chrono::steady_clock::now();
                std::string why;
                if (!savepopulation(run.state, file, 1, why)) {
                    std::fprintf(stderr, "checkpoint_bench: %s\n", why.c_str());
                    return 1;
                }
                writes.push_back(seconds(began));
            }
        }
    }
    const double bytes = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
    const double w = median(writes), a = median(without), b = median(with), c = median(rows);
    const double rate = generations / a;
    const double interval = checkpointinterval{}.seconds;
    std::printf("%d generations, %d thread%s, median of %d rounds; load average %.2f\n", generations, threads,
                threads == 1 ? "" : "s", rounds, loadaverage());
    std::printf("one checkpoint: %.1f ms for %.2f MB\n", w * 1e3, bytes / 1e6);
    std::printf("run without --checkpoint:       %.3f s (%.0f generations/s)\n", a, rate);
    std::printf("run with --checkpoint (%gs):    %.3f s (%.0f generations/s), ratio %.4f\n", interval, b,
                generations / b, b / a);
    std::printf("  (a run shorter than the interval writes only its last generation)\n");
    std::printf("run keeping the series alone:   %.3f s (%.0f generations/s), ratio %.4f\n", c, generations / c, c / a);
    std::printf("share of the run's time: every %gs %.5f; every 1000 generations %.4f\n", interval, w / interval,
                w / (w + 1000.0 / rate));
    return 0;
}
