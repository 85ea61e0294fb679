// The start-up population is all zero; only randomizing, a loaded population or the
// depth mutation (with a mutation chance above zero) gives evolution anything to work on.
#include "tools/evolve/stuck.h"

#include <cstdio>

#include "geometry/settings.h"

bool cannotmove(const evolveoptions& options)
{
    if (options.randomize || !options.load.empty() || options.generations == 0)
        return false;
    const bool simple = options.mutants.value_or(startvalues.mutants);
    return simple || options.mutation.value_or(startvalues.mutation) == 0;
}

void warnifstuck(const evolveoptions& options)
{
    if (cannotmove(options))
        std::fputs(
            "formwright-evolve: the population starts all zero and these operators cannot move it; "
            "add --randomize, or --mutate depth with --mutation above 0\n",
            stderr);
}
