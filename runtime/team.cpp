// Members claim chunks from one atomic word; whoever finishes a phase's last chunk opens
// the next, so the team meets only where one phase needs the one before it.
#include "runtime/team.h"

#include <functional>

namespace {

unsigned epochof(std::uint64_t w)
{
    return static_cast<unsigned>(w >> 40);
}
int phaseof(std::uint64_t w)
{
    return static_cast<int>((w >> 32) & 0xFFu);
}
int chunksof(std::uint64_t w)
{
    return static_cast<int>((w >> 16) & 0xFFFFu);
}
int nextof(std::uint64_t w)
{
    return static_cast<int>(w & 0xFFFFu);
}

std::uint64_t makeword(unsigned epoch, int phase, int chunks)
{
    return (static_cast<std::uint64_t>(epoch & 0xFFFFFFu) << 40) | (static_cast<std::uint64_t>(phase) << 32) |
           (static_cast<std::uint64_t>(chunks) << 16);
}

// The phase after the one just finished, with its chunk count; past the last, the run's end.
std::uint64_t nextphase(const team& crew, unsigned epoch, int phase)
{
    const teamphase* phases = crew.phases.load();
    const int count = crew.phasecount.load();
    int next = phase + 1;
    while (next < count && phases[next].chunks == 0)
        ++next;
    return makeword(epoch, next, next < count ? phases[next].chunks : 0);
}

// Claims and runs chunks of the run of this epoch until it is over.
void takepart(team& crew, unsigned epoch)
{
    std::uint64_t w = crew.word.load();
    for (;;) {
        if (epochof(w) != epoch || phaseof(w) >= crew.phasecount.load())
            return;
        if (nextof(w) >= chunksof(w)) {
            await(crew.room, [&] { return crew.stop.load() || crew.word.load() != w; });
            if (crew.stop.load())
                return;
            w = crew.word.load();
            continue;
        }
        if (!crew.word.compare_exchange_weak(w, w + 1))
            continue;
        const int phase = phaseof(w), chunks = chunksof(w);
        const teamphase& p = crew.phases.load()[phase];
        p.run(p.work, nextof(w));
        if (crew.done.fetch_add(1) + 1 == chunks) {
            crew.done.store(0);
            crew.word.store(nextphase(crew, epoch, phase));
            wakesleepers(crew.room);
        }
        w = crew.word.load();
    }
}

void member(team& crew)
{
    unsigned seen = 0;
    for (;;) {
        await(crew.room, [&] { return crew.stop.load() || epochof(crew.word.load()) != seen; });
        if (crew.stop.load())
            return;
        seen = epochof(crew.word.load());
        takepart(crew, seen);
    }
}

void stopall(team& crew)
{
    crew.stop.store(true);
    wakeall(crew.room);
    for (std::thread& t : crew.threads)
        t.join();
    crew.threads.clear();
    crew.word.store(0);
    crew.stop.store(false);
}

}  // namespace

team::~team()
{
    stopall(*this);
}

team& defaultteam()
{
    static team crew;
    return crew;
}

void runphases(team& crew, const teamphase* phases, int count)
{
    if (crew.threads.empty() || crew.alone) {
        for (int p = 0; p < count; ++p)
            for (int c = 0; c < phases[p].chunks; ++c)
                phases[p].run(phases[p].work, c);
        return;
    }
    // The previous run is over, so no member reads phases or phasecount now.
    const unsigned epoch = (epochof(crew.word.load()) + 1) & 0xFFFFFFu;
    crew.phases.store(phases);
    crew.phasecount.store(count);
    crew.done.store(0);
    crew.word.store(nextphase(crew, epoch, -1));
    wakesleepers(crew.room);
    takepart(crew, epoch);
    await(crew.room, [&] { return phaseof(crew.word.load()) >= count; });
}

void awaitvalue(team& crew, const std::atomic<unsigned>& word, unsigned value)
{
    await(crew.room, [&] { return word.load() == value; });
}

void publishvalue(team& crew, std::atomic<unsigned>& word, unsigned value)
{
    word.store(value);
    wakesleepers(crew.room);
}

void resizeteam(team& crew, int count)
{
    stopall(crew);
    crew.alone = false;
    const int cpus = availablecpus();
    const int members = count < 1 ? 1 : count > cpus ? cpus : count;
    try {
        for (int i = 1; i < members; ++i)
            crew.threads.emplace_back(member, std::ref(crew));
    } catch (...) {
        stopall(crew);
        throw;
    }
}

int teamsize(const team& crew)
{
    return crew.alone ? 1 : static_cast<int>(crew.threads.size()) + 1;
}
