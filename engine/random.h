// The engine's one random source: integers 0 to 32767 from a linear congruential
// generator, so a seed names the same sequence on every platform and build.
#pragma once

#include <cstdint>

constexpr int rand_max = 32767;

// Sets the generator's state; the program seeds it once, from the clock, at start-up.
// Each thread has its own state: a thread that draws for the engine sets it first.
void seedrandom(std::uint32_t seed);
std::uint32_t randomstate();

// One draw, uniform over 0 to 32767 inclusive.
int randint();

// count draws (at most randbatch_max) into out, the same values count calls of randint
// give, computed side by side with the generator's jump-ahead.
constexpr int randbatch_max = 174;
void randints(int* out, int count);
// Moves the state on by count draws (at most randbatch_max) without computing them.
void skiprandom(int count);

// One draw divided by 32767.0: a fraction in [0, 1] with both ends reachable.
double rnd();
