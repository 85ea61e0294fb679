// The automatic team follows the processors left free by other work: a member whose
// processor is wanted elsewhere stalls every phase of a generation, so under load a smaller
// team is the faster one. The reading counts only the processors this process may run on,
// so work elsewhere on the machine takes nothing from it; and since a team that fits its
// processors can still lose to one thread (records travelling between distant caches), the
// team also times itself against the caller alone and keeps only what pays.
#include "runtime/startteam.h"

#include <algorithm>
#include <system_error>

#include "runtime/cpus.h"

namespace {

void resize(team& crew, int members)
{
    if (members == static_cast<int>(crew.threads.size()) + 1)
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
    resize(crew, 1);
    crew.alone = false;
    crew.last = readcpus();
    starttrial(crew.trial, wallclock());
    return true;
}

void keepteam(team& crew)
{
    if (!crew.automatic)
        return;
    const teamchoice next = steptrial(crew.trial, wallclock(), [&crew] {
        const cpureading now = readcpus();
        const int free = freecpus(crew.last, now);
        crew.last = now;
        return std::min(free, availablecpus());
    });
    resize(crew, next.members);
    crew.alone = next.alone;
}
