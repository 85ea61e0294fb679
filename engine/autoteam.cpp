// The team follows the processors left free by other work: a member whose processor is
// wanted elsewhere stalls every phase of a generation, so under load a smaller team is
// the faster one. A team that shares its processors with other work runs less than
// they offer, so it shrinks until it fits beside that work, and grows again when the
// processors fall idle.
#include "engine/autoteam.h"

#include <algorithm>
#include <system_error>

#include "engine/cpus.h"
#include "engine/workers.h"

namespace {

constexpr double interval = 0.5;  // seconds between readings
cpureading last;

void resize(int members)
{
    if (members == workercount())
        return;
    try {
        startworkers(members);
    } catch (const std::system_error&) {
        // No thread could be started: the caller goes on alone.
    }
}

}  // namespace

void startautoteam()
{
    const int cpus = availablecpus();
    const int others = runnablethreads() - 1;
    resize(others > 0 ? std::max(1, cpus - others) : cpus);
    last = readcpus();
}

// The clock is read every generation, the processors only once the interval is up.
void keepautoteam()
{
    if (!last.known || wallclock() - last.wall < interval)
        return;
    const cpureading now = readcpus();
    if (now.known)
        resize(freecpus(last, now));
    last = now;
}
