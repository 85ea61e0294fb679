// Puts the whole engine back to its start-up state before each test, and helps steer
// the random source to chosen values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/fitness.h"
#include "engine/generation.h"
#include "engine/random.h"
#include "engine/restart.h"
#include "engine/run.h"
#include "runtime/team.h"
#include "geometry/settings.h"
#include "geometry/shapes.h"

// Each test holds its own run, from the program's start-up state, on a team of one.
class EngineTest : public ::testing::Test {
protected:
    run r;
    void SetUp() override
    {
        restart(r, 12345);
        resizeteam(*r.crew, 1);
    }
};

// A seed whose first draw is value: solves state * 214013 + 2531011 = value << 16 (mod 2^32).
inline std::uint32_t seedfordraw(int value)
{
    std::uint32_t inverse = 214013u;  // Newton's iteration for the inverse of an odd number mod 2^32
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 214013u * inverse;
    return ((static_cast<std::uint32_t>(value) << 16) - 2531011u) * inverse;
}
