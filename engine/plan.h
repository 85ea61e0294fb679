// The breeding plan of one generation, drawn ahead: per child the draws the cycle makes
// for it, so that children can be bred in any order, and the one way a child is bred.
#pragma once

#include <cstdint>

#include "engine/population.h"
#include "geometry/settings.h"

enum class breedkind : std::uint8_t { crossover, simple, depth };

struct childplan {
    int partner;
    breedkind kind;
    std::uint32_t draws;  // the random state where the operator's own draws begin
};

// Steps the calling thread's random source through every child's partner, choice and
// operator draws, in order, and records them in plan[0 .. hpopulation - 1].
void drawplan(childplan* plan, const settingvalues& s);

// Makes one child as its plan says from first and, for a crossover, second; the child
// holds what its slot held before (the depth mutation keeps some of it).
void breedchild(const childplan& p, chrome& first, chrome& second, chrome& child, const settingvalues& s);
