// How many processors the process may run on (its affinity mask where the system has
// one) and how busy they are.
#include "runtime/cpus.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__linux__)
#include <sched.h>
#include <unistd.h>
#endif

int availablecpus()
{
#if defined(_WIN32)
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        int count = 0;
        for (; process != 0; process &= process - 1)
            ++count;
        return count;
    }
#elif defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        static const int quota = quotacpus();
        return quota > 0 && quota < CPU_COUNT(&set) ? quota : CPU_COUNT(&set);
    }
#endif
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? static_cast<int>(all) : 1;
}

double wallclock()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

#if defined(_WIN32)

static double seconds(const FILETIME& t)
{
    return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) * 1e-7;
}

// The system's idle time covers every processor, not only those of the affinity mask.
cpureading readcpus(const char*)
{
    FILETIME idle, kernel, user, created, ended, ownkernel, ownuser;
    cpureading r;
    if (!GetSystemTimes(&idle, &kernel, &user) ||
        !GetProcessTimes(GetCurrentProcess(), &created, &ended, &ownkernel, &ownuser))
        return r;
    r.idle = seconds(idle);
    r.own = seconds(ownkernel) + seconds(ownuser);
    r.wall = wallclock();
    r.known = true;
    return r;
}

#elif defined(__linux__)

// /proc/stat has a line per processor: "cpuN user nice system idle iowait ..." in clock
// ticks; only the processors of the affinity mask count.
cpureading readcpus(const char* statfile)
{
    cpureading r;
    cpu_set_t set;
    std::FILE* stat = std::fopen(statfile, "r");
    if (!stat)
        return r;
    const bool masked = sched_getaffinity(0, sizeof set, &set) == 0;
    const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    char line[512];
    unsigned long long idleticks = 0;
    bool seen = false;
    while (std::fgets(line, sizeof line, stat)) {
        // "cpu " without a number sums every processor: only the numbered lines count.
        int cpu = 0;
        unsigned long long user, nice, system, idle, iowait;
        if (std::strncmp(line, "cpu", 3) != 0 || line[3] < '0' || line[3] > '9' ||
            std::sscanf(line + 3, "%d %llu %llu %llu %llu %llu", &cpu, &user, &nice, &system, &idle, &iowait) != 6)
            continue;
        if (masked && (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &set)))
            continue;
        idleticks += idle + iowait;
        seen = true;
    }
    std::fclose(stat);
    timespec own;
    if (!seen || clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own) != 0)
        return r;
    r.idle = static_cast<double>(idleticks) * tick;
    r.own = static_cast<double>(own.tv_sec) + own.tv_nsec * 1e-9;
    r.wall = wallclock();
    r.known = true;
    return r;
}

#else

cpureading readcpus(const char*)
{
    return {};
}

#endif

int freecpus(const cpureading& from, const cpureading& to)
{
    const double wall = to.wall - from.wall;
    if (!from.known || !to.known || wall <= 0.0)
        return 0;
    const double free = ((to.idle - from.idle) + (to.own - from.own)) / wall;
    return free < 1.5 ? 1 : static_cast<int>(std::lround(free));
}
