// The generation on a team of threads against the plain single-thread cycle: the whole
// engine state must match bit for bit, over the settings that take each path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "engine_state.h"

namespace {

struct cyclecase {
    const char* name;
    bool swap, simple;
    int mutation;
    double offset;
    bool randomize;
    int generations;
    int changeat;     // the generation before which the weights and offset change, or -1
    bool reachesnan;  // some generation sorts a NaN fitness, so takes the plain sort
};

void PrintTo(const cyclecase& c, std::ostream* out)
{
    *out << c.name;
}

// The sanitizers slow the engine ten times and more, and under Wine every wait of the
// team goes through the emulated system: there a case runs at most a hundred generations.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
constexpr int mostgenerations = 100;
#else
constexpr int mostgenerations = 3000;
#endif

const cyclecase cases[] = {
    {"SwapSimple73", true, true, 73, 0.15, true, 3000, -1, false},
    {"BlendDepth73", false, false, 73, 0.15, true, 3000, -1, false},
    {"SwapDepth100", true, false, 100, 0.15, true, 300, -1, false},
    {"BlendSimple0", false, true, 0, 0.15, true, 300, -1, false},
    {"SwapSimple100Offset0", true, true, 100, 0.0, true, 300, -1, false},
    {"BlendDepth0Offset0", false, false, 0, 0.0, true, 300, -1, false},
    {"SwapDepthNegativeOffset", true, false, 73, -0.02, true, 300, -1, false},
    {"BlendSimpleNegativeOffset", false, true, 73, -0.02, true, 300, -1, false},
    {"SwapDepthHugeOffset", true, false, 73, 1e308, true, 300, -1, true},
    {"BlendDepthHugeOffset", false, false, 100, 1e308, true, 300, -1, true},
    {"SwapDepthOffset1e154", true, false, 73, 1e154, true, 300, -1, true},
    {"SwapSimpleZeroStart", true, true, 73, 0.15, false, 300, -1, false},
    {"BlendDepthZeroStart", false, false, 73, 0.15, false, 300, -1, false},
    {"SwapSimpleSettingsChange", true, true, 73, 0.15, true, 300, 50, false},
};

struct enginestate {
    std::vector<chrome> records;
    std::vector<double> history;
    int gindex, iterations;
    std::uint32_t random;
    bool sawnan;
    std::vector<int> evaluated;  // each generation's count of records evaluated
};

bool anynan(const run& r)
{
    for (const chrome& c : allchromes(r))
        if (std::isnan(c.fitness))
            return true;
    return false;
}

// switching: the caller runs alone every third generation, as an automatic team's trial
// has it, so the plain and the team cycle follow each other.
enginestate evolve(const cyclecase& c, int threads, bool switching = false)
{
    run r;
    restart(r, 97);
    resizeteam(*r.crew, threads);
    r.settings.cross = c.swap;
    r.settings.mutants = c.simple;
    r.settings.mutation = c.mutation;
    r.settings.length = c.offset;
    if (c.randomize)
        randgeneration(r);
    const int generations = c.generations < mostgenerations ? c.generations : mostgenerations;
    bool sawnan = false;
    std::vector<int> evaluated;
    for (int g = 0; g < generations; ++g) {
        if (g == c.changeat) {
            r.settings.length += lengthstep;
            r.settings.factor_angle -= factorstep;
            r.settings.factor_length += factorstep;
        }
        if (switching)
            r.crew->alone = g % 3 == 1;
        nextgeneration(r);
        sawnan = sawnan || anynan(r);
        evaluated.push_back(lastevaluated(r));
    }
    const chrome* records = rankedrecords(r);
    enginestate s{{records, records + population},
                  {&r.graph[0][0], &r.graph[0][0] + 3 * glength},
                  r.gindex,
                  r.iterations,
                  r.random,
                  sawnan,
                  evaluated};
    resizeteam(*r.crew, 1);
    return s;
}

class TeamCycle : public EngineTest, public ::testing::WithParamInterface<cyclecase> {};

// -4: four threads, with the caller alone every third generation.
TEST_P(TeamCycle, SameStateAsThePlainCycleAtEveryTeamSize)
{
    const cyclecase& c = GetParam();
    const enginestate plain = evolve(c, 1);
    EXPECT_EQ(plain.sawnan, c.reachesnan);
    for (int threads : {2, 3, 7, 13, 16, -4}) {
        const enginestate team = evolve(c, threads < 0 ? -threads : threads, threads < 0);
        ASSERT_EQ(std::memcmp(team.records.data(), plain.records.data(), sizeof(chrome) * population), 0) << threads;
        ASSERT_EQ(std::memcmp(team.history.data(), plain.history.data(), sizeof(double) * 3 * glength), 0) << threads;
        EXPECT_EQ(team.gindex, plain.gindex) << threads;
        EXPECT_EQ(team.iterations, plain.iterations) << threads;
        EXPECT_EQ(team.random, plain.random) << threads;
        EXPECT_EQ(team.evaluated, plain.evaluated) << threads;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TeamCycle, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<cyclecase>& info) { return std::string(info.param.name); });

// Between the team's generations every reader sees the records in rank order, and every
// writer (records placed, a copy, a full evaluation, a randomize, the plain cycle's steps)
// acts on them as it would after the plain cycle.
struct betweenstep {
    const char* name;
    void (*act)(run& r);
};

const betweenstep betweensteps[] = {
    {"nothing", [](run&) {}},
    {"read side by side", [](run& r) { rankedrecords(r); }},
    {"place the best over the worst",
     [](run& r) {
         const std::vector<chrome> best(rankedrecords(r), rankedrecords(r) + 7);
         placerecords(r, population - 7, 7, best.data());
     }},
    {"copy", [](run& r) { r = run(r); }},
    {"evaluate all", [](run& r) { evalgeneration(r); }},
    {"rank as migration does",
     [](run& r) {
         evalstale(r);
         sortpopulation(r);
     }},
    {"change the offset", [](run& r) { r.settings.length += lengthstep; }},
    {"change the mutation rate", [](run& r) { r.settings.mutation = (r.settings.mutation + 11) % 101; }},
    {"switch the mutation", [](run& r) { r.settings.mutants = !r.settings.mutants; }},
    {"reseed", [](run& r) { r.random = r.random * 3 + 1; }},
    {"randomize", [](run& r) { randgeneration(r); }},
};

struct betweenstate {
    std::vector<chrome> records;
    std::vector<int> evaluated;
    std::vector<double> worst;  // the fitness shown at rank 999 after each generation
};

betweenstate evolvebetween(int threads)
{
    run r;
    restart(r, 5);
    resizeteam(*r.crew, threads);
    randgeneration(r);
    betweenstate s;
    for (int round = 0; round < 3; ++round)
        for (const betweenstep& step : betweensteps) {
            for (int g = 0; g < 4; ++g) {
                nextgeneration(r);
                s.evaluated.push_back(lastevaluated(r));
                s.worst.push_back(rankedrecord(r, population - 1).fitness);
            }
            step.act(r);
            for (const chrome& c : allchromes(r))
                s.records.push_back(c);
        }
    resizeteam(*r.crew, 1);
    return s;
}

TEST_F(EngineTest, ReadersAndWritersBetweenTeamGenerationsSeeThePlainCycle)
{
    const betweenstate plain = evolvebetween(1);
    for (int threads : {2, 5}) {
        const betweenstate team = evolvebetween(threads);
        ASSERT_EQ(team.records.size(), plain.records.size());
        for (std::size_t k = 0; k < plain.records.size(); ++k)
            ASSERT_EQ(std::memcmp(&team.records[k], &plain.records[k], sizeof(chrome)), 0)
                << threads << " threads, record " << k % population << " after step "
                << betweensteps[k / population % std::size(betweensteps)].name;
        EXPECT_EQ(team.evaluated, plain.evaluated) << threads;
        EXPECT_EQ(team.worst, plain.worst) << threads;
    }
}

}  // namespace
