// The automatic team's trials: blocks of generations on the team and on the caller alone,
// interleaved, so that a change of the machine's load between them falls on both alike.
// No result depends on the team's size, so the trial costs only the time the caller
// spends alone.
#include "runtime/teamtrial.h"

#include <algorithm>

namespace {

double median(const double (&v)[trialblocks / 2])
{
    double s[trialblocks / 2];
    std::copy(v, v + trialblocks / 2, s);
    std::sort(s, s + trialblocks / 2);
    return s[trialblocks / 4];
}

teamchoice choice(const teamtrial& t)
{
    return {t.members, t.block >= 0 && t.block % 2 == 1};
}

// Every size above one is timed before it is kept; one needs no trial.
void trysize(teamtrial& t, int members, double now)
{
    t.members = std::max(1, members);
    t.block = t.members > 1 ? 0 : -1;
    t.generations = -1;
    t.nexttrial = now + trialinterval;
}

// A block is over: the next begins, or the trial decides.
void endblock(teamtrial& t, double now)
{
    const double per = (now - t.blockstart) / t.generations;
    if (t.block % 2 == 0)
        t.onteam[t.block / 2] = per;
    else
        t.alone[t.block / 2] = per;
    t.generations = -1;
    if (++t.block < trialblocks)
        return;
    t.block = -1;
    if (median(t.onteam) < trialmargin * median(t.alone))
        t.nexttrial = now + trialinterval;
    else
        trysize(t, t.members > 2 ? t.members / 2 : 1, now);
}

}  // namespace

void starttrial(teamtrial& t, double now)
{
    t = teamtrial{};
    t.nextreading = now + firstreading;
    t.nexttrial = now;
}

teamchoice steptrial(teamtrial& t, double now, const std::function<int()>& free)
{
    if (t.block >= 0) {
        // The generation after a switch pays for it (members waking, a cold cache): untimed.
        if (t.generations < 0) {
            t.generations = 0;
            t.blockstart = now;
        } else if (++t.generations >= 2 && now - t.blockstart >= trialblocktime) {
            endblock(t, now);
        }
        return choice(t);
    }
    if (now < t.nextreading)
        return choice(t);
    t.nextreading = now + readinginterval;
    const int freecpus = free();
    if (freecpus <= 0)
        return choice(t);
    if (freecpus < t.members) {
        t.reading = freecpus;
        t.confirmations = 0;
        trysize(t, freecpus, now);
    } else if (now >= t.nexttrial) {
        // A size that failed is not tried again at every trial while the reading stands.
        const bool fromtop = freecpus > t.reading || t.confirmations >= confirmationsbeforetop;
        t.confirmations = fromtop ? 0 : t.confirmations + 1;
        if (fromtop)
            t.reading = freecpus;
        trysize(t, fromtop ? freecpus : t.members, now);
    }
    return choice(t);
}
