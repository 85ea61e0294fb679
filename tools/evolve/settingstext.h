// The algorithm's settings in words, as the plot's subtitle and the report's legend name a
// run: "offset 0.1, mutation 40%, angle factor 0.5, length factor 0.5, crossover blend,
// mutation simple".
#pragma once

#include <string>

#include "geometry/settings.h"

std::string settingstext(const settingvalues& values);
