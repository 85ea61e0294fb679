// Which processors share a last-level cache: records passed between two processors of one
// L3 domain travel far less than between domains, so the team's scaling is measured on both.
#pragma once

#include <string>
#include <vector>

// The processors of each L3 domain, among those this process may run on, from
// /sys/devices/system/cpu/cpuN/cache/index*/ (the entry of level 3, its shared_cpu_list);
// empty where the system does not tell.
std::vector<std::vector<int>> l3domains();

// The processors of a list such as "0-3,8,10-11".
std::vector<int> cpulist(const std::string& text);
