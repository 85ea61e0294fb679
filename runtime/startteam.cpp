// The automatic team follows the processors left free by other work: a member whose
// processor is wanted elsewhere stalls every phase of a generation, so under load a smaller
// team is the faster one. A team that shares its processors with other work runs less than
// they offer, so it shrinks until it fits beside that work, and grows again when the
// processors fall idle.
#include "runtime/startteam.h"

#include <algorithm>
#include <system_error>

#include "runtime/cpus.h"

namespace {

constexpr double interval = 0.5;  // seconds between readings

void resize(team& crew, int members)
{
    if (members == teamsize(crew))
        return;
    try {
        resizeteam(crew, members);
    } catch (const std::system_error&) {
        // No thread could be started: the caller goes on alone.
    }
}

}  // namespace

bool startteam(team& crew, int members)
{
    crew.automatic = members == autoteam;
    crew.last = cpureading{};
    if (!crew.automatic) {
        try {
            resizeteam(crew, members);
        } catch (const std::system_error&) {
            resizeteam(crew, 1);
            return false;
        }
        return true;
    }
    const int cpus = availablecpus();
    const int others = runnablethreads() - 1;
    resize(crew, others > 0 ? std::max(1, cpus - others) : cpus);
    crew.last = readcpus();
    return true;
}

// The clock is read every generation, the processors only once the interval is up.
void keepteam(team& crew)
{
    if (!crew.automatic || !crew.last.known || wallclock() - crew.last.wall < interval)
        return;
    const cpureading now = readcpus();
    if (now.known)
        resize(crew, freecpus(crew.last, now));
    crew.last = now;
}
