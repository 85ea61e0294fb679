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
    }
    enginestate s{{r.chromes, r.chromes + population},
                  {&r.graph[0][0], &r.graph[0][0] + 3 * glength},
                  r.gindex,
                  r.iterations,
                  r.random,
                  sawnan};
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
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TeamCycle, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<cyclecase>& info) { return std::string(info.param.name); });

}  // namespace
