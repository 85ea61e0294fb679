// state = state * 214013 + 2531011 (mod 2^32), returning bits 16 to 30: the classic
// C runtime generator, kept so that a seed means the same sequence everywhere.
#include "engine/random.h"

static std::uint32_t state = 1;

void seedrandom(std::uint32_t seed)
{
    state = seed;
}

int randint()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

// A division, not a multiplication by 1/32767: the two differ for hundreds of inputs.
double rnd()
{
    return static_cast<double>(randint()) / 32767.0;
}
