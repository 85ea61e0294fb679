// What the processors this process may run on are doing, read from the system.
#pragma once

#include <string>

// The processors this process may run on: its affinity, or fewer where its control
// group's processor quota allows fewer; at least 1.
int availablecpus();

// The processors' worth of time a quota of the process's control group allows, rounded
// up, read from the cgroup file system (v2 or v1's cpu controller) and the process's
// cgroup file; 0 when no quota applies.
int quotacpus(const std::string& cgroupfs = "/sys/fs/cgroup", const std::string& selfcgroup = "/proc/self/cgroup");

// Processor time summed over those processors, in seconds since some fixed moment:
// idle (not taken by other work, nor by a host running this machine), and run by this
// process; wall is the time of the reading.
struct cpureading {
    double idle = 0.0, own = 0.0, wall = 0.0;
    bool known = false;  // false where the system does not tell
};
// stat: the kernel's processor times, read by tests from a file of their own.
cpureading readcpus(const char* stat = "/proc/stat");
// The wall time a reading gives: seconds of a steady clock.
double wallclock();

// Processors free for this process between two readings: those that stood idle plus
// those it ran on, on average, to the nearest whole one and at least 1; 0 when either
// reading is unknown.
int freecpus(const cpureading& from, const cpureading& to);
