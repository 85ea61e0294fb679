// The L3 domains as Linux describes them; elsewhere none are known.
#include "bench/cachedomains.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#if defined(__linux__)
#include <sched.h>
#endif

// Splits the text at its commas and reads each part as one number or a range. A part with no
// leading number is skipped, so empty text gives an empty list.
std::vector<int> cpulist(const std::string& text)
{
    std::vector<int> cpus;
    std::istringstream list(text);
    for (std::string part; std::getline(list, part, ',');) {
        int from = 0, to = 0;
        char dash = 0;
        std::istringstream range(part);
        if (!(range >> from))
            continue;
        // With "0-3" both ends are read; with "8" there is no dash to read, so the range closes on
        // its own start and gives 8 alone.
        if (!(range >> dash >> to) || dash != '-')
            to = from;
        for (int cpu = from; cpu <= to; ++cpu)
            cpus.push_back(cpu);
    }
    return cpus;
}

std::vector<std::vector<int>> l3domains()
{
    std::vector<std::vector<int>> domains;
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return domains;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        const std::string cache = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/cache/index";
        for (int index = 0; index < 8; ++index) {
            int level = 0;
            std::string shared;
            if (!(std::ifstream(cache + std::to_string(index) + "/level") >> level) || level != 3 ||
                !(std::ifstream(cache + std::to_string(index) + "/shared_cpu_list") >> shared))
                continue;
            std::vector<int> domain;
            // The mask has CPU_SETSIZE bits, so a larger number is dropped before its bit is
            // looked up.
            for (int member : cpulist(shared))
                if (member < CPU_SETSIZE && CPU_ISSET(member, &allowed))
                    domain.push_back(member);
            // Processors that share a cache build equal lists, so four processors reading "0-3"
            // add one domain, not four.
            if (std::find(domains.begin(), domains.end(), domain) == domains.end())
                domains.push_back(domain);
            break;
        }
    }
#endif
    return domains;
}
