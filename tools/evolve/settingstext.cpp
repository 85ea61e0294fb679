// %g gives the shortest usual form of a setting, so equal settings give equal words.
#include "tools/evolve/settingstext.h"

#include <cstdio>

std::string settingstext(const settingvalues& values)
{
    char line[256];
    std::snprintf(line, sizeof line,
                  "offset %g, mutation %d%%, angle factor %g, length factor %g, crossover %s, mutation %s",
                  values.length, values.mutation, values.factor_angle, values.factor_length,
                  values.cross ? "swap" : "blend", values.mutants ? "simple" : "depth");
    return line;
}
