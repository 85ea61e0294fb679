// The middle of a set of timings: the figure the benchmark programs report, as it does
// not move with the few slow rounds a shared machine gives.
#pragma once

#include <algorithm>
#include <vector>

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
