// --local-islands N: the islands as threads of one process. Most calls of the link are a
// meeting of every island: each posts a pointer to what it sends, all meet, each copies
// what it receives, and all meet again before anything posted goes out of scope. The same
// calls in the same order as under MPI give the same archipelago byte for byte. The checks
// for a stop and the progress line, which come every few generations, meet no one: the
// islands share memory, so each reads what the others last wrote.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "storage/interrupt.h"
#include "tools/islands/islands.h"

namespace {

// Where each island is, on a cache line of its own, so that writing it disturbs no other.
struct alignas(64) islandmark {
    std::atomic<long long> reached{0};  // the last multiple of stopevery this island checked at
};

struct archipelago {
    int islands = 1;
    std::mutex lock;
    std::condition_variable met;
    int arrived = 0;
    unsigned long long meetings = 0;
    std::vector<const void*> posted;  // one per island, read between two meetings
    bool started = false, failed = false;
    // The stop on an interrupt: the first island to see it sets stopping, then fixes where
    // all stop, beyond every check any island may have passed without seeing it.
    std::vector<islandmark> marks;
    std::atomic<bool> stopping{false};
    std::atomic<long long> stopat{-1};
    std::vector<islandresult> latest;  // each island's last results, under lock
};

// The archipelago and the island of the calling thread.
thread_local archipelago* here = nullptr;
thread_local int island = 0;

void meet()
{
    std::unique_lock<std::mutex> hold(here->lock);
    const unsigned long long meeting = here->meetings;
    if (++here->arrived == here->islands) {
        here->arrived = 0;
        ++here->meetings;
        here->met.notify_all();
        return;
    }
    here->met.wait(hold, [meeting] { return here->meetings != meeting; });
}

// Posts mine, then lets read see every island's post.
template <class Read>
void exchange(const void* mine, const Read& read)
{
    here->posted[island] = mine;
    meet();
    read(here->posted);
    meet();
}

int number()
{
    return island;
}

int count()
{
    return here->islands;
}

bool allagree(bool ok)
{
    bool all = true;
    exchange(&ok, [&all](const std::vector<const void*>& posted) {
        for (const void* p : posted)
            all = all && *static_cast<const bool*>(p);
    });
    return all;
}

std::uint32_t sharedseed(std::uint32_t seed)
{
    std::uint32_t first = seed;
    exchange(&seed, [&first](const std::vector<const void*>& posted) {
        first = *static_cast<const std::uint32_t*>(posted[0]);
    });
    return first;
}

int highest(int value)
{
    int most = value;
    exchange(&value, [&most](const std::vector<const void*>& posted) {
        for (const void* p : posted)
            most = std::max(most, *static_cast<const int*>(p));
    });
    return most;
}

int agreedinterruption()
{
    return highest(interruption());
}

// An island that has checked at done without seeing stopping set wrote done before it read
// stopping, so the island that set it reads a mark of done or more (every access here is
// sequentially consistent): stopping at the furthest mark plus stopevery, no island has
// passed the stop. An island that sees stopping set waits the moment it takes to fix it.
bool stopshere(long long done)
{
    here->marks[island].reached.store(done);
    if (!here->stopping.load()) {
        if (interruption() == 0)
            return false;
        bool expected = false;
        if (here->stopping.compare_exchange_strong(expected, true)) {
            long long furthest = done;
            for (const islandmark& mark : here->marks)
                furthest = std::max(furthest, mark.reached.load());
            here->stopat.store(furthest + stopevery);
        }
    }
    long long at = here->stopat.load();
    while (at < 0) {
        std::this_thread::yield();
        at = here->stopat.load();
    }
    return done >= at;
}

// The sources say who sends to whom; the destinations are the same shape seen from the sender.
void exchangerecords(const std::vector<int>&, const std::vector<int>& sources, const chrome* leaving, int count,
                     chrome* arrivals)
{
    exchange(leaving, [&](const std::vector<const void*>& posted) {
        for (std::size_t k = 0; k < sources.size(); ++k) {
            const chrome* from = static_cast<const chrome*>(posted[sources[k]]);
            std::copy(from, from + count, arrivals + k * count);
        }
    });
}

std::vector<std::string> gathertext(const std::string& mine)
{
    std::vector<std::string> texts;
    exchange(&mine, [&texts](const std::vector<const void*>& posted) {
        if (island == 0)
            for (const void* p : posted)
                texts.push_back(*static_cast<const std::string*>(p));
    });
    return texts;
}

std::string scattertext(const std::vector<std::string>& texts)
{
    std::string mine;
    exchange(&texts, [&mine](const std::vector<const void*>& posted) {
        const std::vector<std::string>& all = *static_cast<const std::vector<std::string>*>(posted[0]);
        if (island < static_cast<int>(all.size()))
            mine = all[island];
    });
    return mine;
}

std::vector<islandresult> shareresults(const islandresult& mine)
{
    std::vector<islandresult> all;
    exchange(&mine, [&all](const std::vector<const void*>& posted) {
        for (const void* p : posted)
            all.push_back(*static_cast<const islandresult*>(p));
    });
    return all;
}

std::vector<islandresult> latestresults(const islandresult& mine)
{
    std::lock_guard<std::mutex> hold(here->lock);
    here->latest[island] = mine;
    return here->latest;
}

// Threads of one process never fall silent: there is nothing to say last.
void onsilence(void (*)(void*, const islandsilence&), void*) {}

const islandlink locallink = {number,    count,           allagree,   sharedseed,  highest,      agreedinterruption,
                              stopshere, exchangerecords, gathertext, scattertext, shareresults, latestresults,
                              onsilence};

// An island's thread waits until every island's thread has started, so that no island
// meets the others when one of them could not be started.
int islandthread(const evolveoptions& options, archipelago& all, int number)
{
    {
        std::unique_lock<std::mutex> hold(all.lock);
        all.met.wait(hold, [&all] { return all.started || all.failed; });
        if (all.failed)
            return 1;
    }
    here = &all;
    island = number;
    team crew;
    return runisland(options, locallink, crew);
}

}  // namespace

// Island 0 runs on the calling thread: the progress on the terminal and the outputs are its.
int runlocalislands(const evolveoptions& options)
{
    archipelago all;
    all.islands = options.localislands;
    all.posted.resize(static_cast<std::size_t>(all.islands));
    all.marks = std::vector<islandmark>(static_cast<std::size_t>(all.islands));
    all.latest.resize(static_cast<std::size_t>(all.islands));
    evolveoptions each = options;
    if (each.threads == 0)
        each.threads = 1;  // the islands are the process's parallel work
    std::vector<int> statuses(static_cast<std::size_t>(all.islands), 0);
    std::vector<std::thread> threads;
    bool failed = false;
    try {
        for (int k = 1; k < all.islands; ++k)
            threads.emplace_back([&each, &all, &statuses, k] { statuses[k] = islandthread(each, all, k); });
    } catch (const std::system_error&) {
        failed = true;
    }
    {
        std::lock_guard<std::mutex> hold(all.lock);
        all.failed = failed;
        all.started = !failed;
    }
    all.met.notify_all();
    if (!failed)
        statuses[0] = islandthread(each, all, 0);
    for (std::thread& t : threads)
        t.join();
    if (failed) {
        std::fprintf(stderr, "formwright-evolve: --local-islands: cannot start %d threads\n", all.islands - 1);
        return 1;
    }
    return statuses[0];
}
