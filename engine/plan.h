// The breeding plan of one generation, drawn ahead: per child the draws
// crossgeneration makes for it, so that children can be bred in any order.
#pragma once

#include <cstdint>

#include "engine/population.h"

enum class breedkind : std::uint8_t { crossover, simple, depth };

struct childplan {
    int partner;
    breedkind kind;
    std::uint32_t draws;  // the random state where the operator's own draws begin
};

// Steps the random source exactly as crossgeneration would, through every child's
// partner, choice and operator draws, and records them in plan[0 .. hpopulation - 1].
void drawplan(childplan* plan);
