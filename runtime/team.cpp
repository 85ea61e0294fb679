// Members claim chunks from one atomic word; whoever finishes a phase's last chunk opens
// the next, so the team meets only where one phase needs the one before it.
#include "runtime/team.h"

#include <chrono>
#include <functional>

namespace {

unsigned epochof(std::uint64_t w)
{
    return static_cast<unsigned>(w >> 40);
}
int phaseof(std::uint64_t w)
{
    return static_cast<int>((w >> 32) & 0x7Fu);
}
bool ownedof(std::uint64_t w)
{
    return ((w >> 39) & 1u) != 0;
}
int chunksof(std::uint64_t w)
{
    return static_cast<int>((w >> 16) & 0xFFFFu);
}
int nextof(std::uint64_t w)
{
    return static_cast<int>(w & 0xFFFFu);
}

std::uint64_t makeword(unsigned epoch, int phase, bool owned, int chunks)
{
    return (static_cast<std::uint64_t>(epoch & 0xFFFFFFu) << 40) | (static_cast<std::uint64_t>(owned) << 39) |
           (static_cast<std::uint64_t>(phase) << 32) | (static_cast<std::uint64_t>(chunks) << 16);
}

std::int64_t nanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isowned(const teamphase& p)
{
    return p.owned && p.chunks <= ownedchunks;
}

// The phase after the one just finished, with its chunk count; past the last, the run's end.
// The word's low 16 bits count the chunks taken, or in an owned phase mark each one taken.
std::uint64_t nextphase(team& crew, unsigned epoch, int phase)
{
    const teamphase* phases = crew.phases.load();
    const int count = crew.phasecount.load();
    int next = phase + 1;
    while (next < count && phases[next].chunks == 0)
        ++next;
    if (crew.probe) {
        const std::int64_t now = nanoseconds();
        if (phase >= 0 && phase < probedphases)
            crew.probe->open[phase].fetch_add(now - crew.opened);
        crew.opened = now;
    }
    if (next >= count)
        return makeword(epoch, next, false, 0);
    return makeword(epoch, next, isowned(phases[next]), phases[next].chunks);
}

// The chunk this member takes next in w's phase, or -1 when every one is taken: the next in
// turn, or in an owned phase the first free one from the member's own onwards. Only the
// word is read: the phases may be gone by the time a member that lags behind reads it.
int freechunk(std::uint64_t w, int self)
{
    const int chunks = chunksof(w), taken = nextof(w);
    if (!ownedof(w))
        return taken < chunks ? taken : -1;
    for (int k = 0; k < chunks; ++k) {
        const int c = (self + k) % chunks;
        if (!(taken & (1 << c)))
            return c;
    }
    return -1;
}

std::uint64_t withtaken(std::uint64_t w, int chunk)
{
    return ownedof(w) ? w | (std::uint64_t{1} << chunk) : w + 1;
}

void runchunk(team& crew, const teamphase& p, int phase, int chunk)
{
    if (!crew.probe) {
        p.run(p.work, chunk);
        return;
    }
    const std::int64_t start = nanoseconds();
    p.run(p.work, chunk);
    if (phase < probedphases)
        crew.probe->chunks[phase].fetch_add(nanoseconds() - start);
}

// Claims and runs chunks of the run of this epoch until it is over; self is the member's
// place in the team, 0 for the caller.
void takepart(team& crew, unsigned epoch, int self)
{
    std::uint64_t w = crew.word.load();
    for (;;) {
        if (epochof(w) != epoch || phaseof(w) >= crew.phasecount.load())
            return;
        const int chunk = freechunk(w, self);
        if (chunk < 0) {
            await(crew.room, [&] { return crew.stop.load() || crew.word.load() != w; });
            if (crew.stop.load())
                return;
            w = crew.word.load();
            continue;
        }
        if (!crew.word.compare_exchange_weak(w, withtaken(w, chunk)))
            continue;
        // Claimed: the run waits for this chunk, so its phases are still there.
        const int phase = phaseof(w), chunks = chunksof(w);
        const teamphase& p = crew.phases.load()[phase];
        runchunk(crew, p, phase, chunk);
        if (crew.done.fetch_add(1) + 1 == chunks) {
            crew.done.store(0);
            crew.word.store(nextphase(crew, epoch, phase));
            wakesleepers(crew.room);
        }
        w = crew.word.load();
    }
}

void member(team& crew, int self)
{
    unsigned seen = 0;
    for (;;) {
        await(crew.room, [&] { return crew.stop.load() || epochof(crew.word.load()) != seen; });
        if (crew.stop.load())
            return;
        seen = epochof(crew.word.load());
        takepart(crew, seen, self);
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
    if (crew.probe)
        crew.probe->runs += 1;
    if (crew.threads.empty() || crew.alone) {
        for (int p = 0; p < count; ++p) {
            const std::int64_t start = crew.probe ? nanoseconds() : 0;
            for (int c = 0; c < phases[p].chunks; ++c)
                runchunk(crew, phases[p], p, c);
            if (crew.probe && p < probedphases)
                crew.probe->open[p].fetch_add(nanoseconds() - start);
        }
        return;
    }
    // The previous run is over, so no member reads phases or phasecount now.
    const unsigned epoch = (epochof(crew.word.load()) + 1) & 0xFFFFFFu;
    crew.phases.store(phases);
    crew.phasecount.store(count);
    crew.done.store(0);
    crew.word.store(nextphase(crew, epoch, -1));
    wakesleepers(crew.room);
    takepart(crew, epoch, 0);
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
            crew.threads.emplace_back(member, std::ref(crew), i);
    } catch (...) {
        stopall(crew);
        throw;
    }
}

int teamsize(const team& crew)
{
    return crew.alone ? 1 : static_cast<int>(crew.threads.size()) + 1;
}
