// The processor quota of the process's control group: a container limited to two
// processors' time on a larger machine runs a team of more than two only to have the
// kernel stop all of them for the rest of each period.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/cpus.h"

namespace {

// The tighter of two quotas, 0 standing for none.
double tighter(double a, double b)
{
    return a > 0.0 && (b <= 0.0 || a < b) ? a : b;
}

// cgroup v2: "max PERIOD" or "QUOTA PERIOD" in cpu.max.
double quotaofv2(const std::string& dir)
{
    std::ifstream file(dir + "/cpu.max");
    std::string quota;
    double period = 0.0;
    if (!(file >> quota >> period) || period <= 0.0)
        return 0.0;
    char* end = nullptr;
    const double q = std::strtod(quota.c_str(), &end);
    return *end == '\0' && q > 0.0 ? q / period : 0.0;  // "max": none
}

// cgroup v1: cpu.cfs_quota_us (-1 for none) over cpu.cfs_period_us.
double quotaofv1(const std::string& dir)
{
    std::ifstream quotafile(dir + "/cpu.cfs_quota_us"), periodfile(dir + "/cpu.cfs_period_us");
    double quota = 0.0, period = 0.0;
    if (!(quotafile >> quota) || !(periodfile >> period) || quota <= 0.0 || period <= 0.0)
        return 0.0;
    return quota / period;
}

// The smallest quota from the group up to the hierarchy's root, which is where a
// container sees its own limit when the group's path names the host's hierarchy.
double smallestquota(const std::string& root, std::string path, double (*quotaof)(const std::string&))
{
    double smallest = 0.0;
    for (;;) {
        smallest = tighter(quotaof(root + path), smallest);
        const std::string::size_type slash = path.find_last_of('/');
        if (path.empty() || slash == std::string::npos)
            return smallest;
        path.erase(slash);
    }
}

bool hascpu(const std::string& controllers)
{
    std::istringstream list(controllers);
    for (std::string name; std::getline(list, name, ',');)
        if (name == "cpu")
            return true;
    return false;
}

}  // namespace

int quotacpus(const std::string& cgroupfs, const std::string& selfcgroup)
{
    std::ifstream self(selfcgroup);
    double smallest = 0.0;
    // Lines of "id:controllers:path"; cgroup v2's has no controllers.
    for (std::string line; std::getline(self, line);) {
        const std::string::size_type first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        if (path == "/")
            path.clear();
        if (controllers.empty())
            smallest = tighter(smallestquota(cgroupfs, path, quotaofv2), smallest);
        else if (hascpu(controllers))
            smallest = tighter(smallestquota(cgroupfs + "/" + controllers, path, quotaofv1), smallest);
    }
    return smallest > 0.0 ? static_cast<int>(std::ceil(smallest)) : 0;
}
