// Cost of one generation and of its steps, in a steady state: after a randomize and a few
// hundred generations. The argument is the number of threads. Before them, the threaded
// generation's scaling as ratios measured in one run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "bench/benchhelp.h"
#include "bench/phase_times.h"
#include "bench/steadystate.h"
#include "bench/team_scaling.h"
#include "engine/dump.h"
#include "engine/fitcache.h"
#include "engine/fitness.h"
#include "engine/generation.h"
#include "geometry/settings.h"
#include "runtime/team.h"

namespace {

void threadcounts(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(2);
    const int all = static_cast<int>(std::thread::hardware_concurrency());
    if (all > 1)
        b->Arg(all);
}

void BM_nextgeneration(benchmark::State& state)
{
    run r;
    steadystate(r, static_cast<int>(state.range(0)));
    for (auto _ : state)
        nextgeneration(r);
    state.counters["generations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_nextgeneration)->Apply(threadcounts)->UseRealTime();

void BM_evalgeneration(benchmark::State& state)
{
    run r;
    steadystate(r, 1);
    for (auto _ : state) {
        evalgeneration(r);
        benchmark::ClobberMemory();
    }
    // Seconds per face, shown with an SI prefix (n for nanoseconds).
    state.counters["per_face"] = benchmark::Counter(static_cast<double>(state.iterations()) * population * index_count,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_evalgeneration)->UseRealTime();

// The evaluation one generation does: only the records bred since the last one.
void BM_evalstale(benchmark::State& state)
{
    run r;
    steadystate(r, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        for (int j = hpopulation; j < population; ++j)
            invalidatefit(r, j);
        state.ResumeTiming();
        evalstale(r);
    }
}
BENCHMARK(BM_evalstale)->Apply(threadcounts)->UseRealTime();

void BM_sort(benchmark::State& state)
{
    run r;
    steadystate(r, 1);
    static chrome saved[population];
    evalstale(r);
    std::memcpy(saved, rankedrecords(r), sizeof saved);
    for (auto _ : state) {
        state.PauseTiming();
        placerecords(r, 0, population, saved);
        state.ResumeTiming();
        sortpopulation(r);
    }
}
BENCHMARK(BM_sort)->UseRealTime();

void BM_crossgeneration(benchmark::State& state)
{
    run r;
    steadystate(r, 1);
    for (auto _ : state)
        crossgeneration(r);
}
BENCHMARK(BM_crossgeneration)->UseRealTime();

void BM_randgeneration(benchmark::State& state)
{
    run r;
    steadystate(r, 1);
    for (auto _ : state)
        randgeneration(r);
}
BENCHMARK(BM_randgeneration)->UseRealTime();

void BM_dumpdata(benchmark::State& state)
{
    run r;
    steadystate(r, 1);
    const std::string path = (std::filesystem::temp_directory_path() / "formwright-bench-ga.txt").string();
    for (auto _ : state)
        dumpdatato(r, path.c_str());
    std::filesystem::remove(path);
}
BENCHMARK(BM_dumpdata)->UseRealTime();

}  // namespace

// The scaling table and the phase times first, then the per-step benchmarks; --scaling-only
// stops after the table, --phases-only prints only the phase times.
int main(int argc, char** argv)
{
    if (askedforhelp(argc, argv,
                     "Usage: engine_bench [--scaling-only | --phases-only] [--benchmark_filter=REGEX]\n"
                     "                    [--benchmark_...]\n"
                     "The threaded generation's scaling against one thread and its phase times at 1,\n"
                     "2 and 8 threads, then one generation and its steps with Google Benchmark (its\n"
                     "--benchmark_ options choose and report).\n"))
        return 0;
    bool scalingonly = false, phasesonly = false;
    for (int i = 1; i < argc; ++i) {
        scalingonly = scalingonly || std::strcmp(argv[i], "--scaling-only") == 0;
        phasesonly = phasesonly || std::strcmp(argv[i], "--phases-only") == 0;
    }
    if (!phasesonly)
        printteamscaling(5, 500);
    if (scalingonly)
        return 0;
    printphasetimes(5, 500);
    if (phasesonly)
        return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
