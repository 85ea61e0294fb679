// state = state * 214013 + 2531011 (mod 2^32), returning bits 16 to 30: the classic
// C runtime generator, kept so that a seed means the same sequence everywhere.
#include "engine/random.h"

static thread_local std::uint32_t state = 1;

// k draws from state s end in state multiplier[k] * s + increment[k] (mod 2^32).
struct jumptable {
    std::uint32_t multiplier[randbatch_max + 1], increment[randbatch_max + 1];
};

static constexpr jumptable makejumps()
{
    jumptable t{};
    t.multiplier[0] = 1u;
    t.increment[0] = 0u;
    for (int k = 1; k <= randbatch_max; ++k) {
        t.multiplier[k] = t.multiplier[k - 1] * 214013u;
        t.increment[k] = t.increment[k - 1] * 214013u + 2531011u;
    }
    return t;
}

static constexpr jumptable jumps = makejumps();

void seedrandom(std::uint32_t seed)
{
    state = seed;
}

std::uint32_t randomstate()
{
    return state;
}

int randint()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

void randints(int* out, int count)
{
    const std::uint32_t s = state;
    for (int k = 0; k < count; ++k)
        out[k] = static_cast<int>(((jumps.multiplier[k + 1] * s + jumps.increment[k + 1]) >> 16) & 0x7FFFu);
    state = jumps.multiplier[count] * s + jumps.increment[count];
}

void skiprandom(int count)
{
    state = jumps.multiplier[count] * state + jumps.increment[count];
}

// A division, not a multiplication by 1/32767: the two differ for hundreds of inputs.
double rnd()
{
    return static_cast<double>(randint()) / 32767.0;
}
