// Every call runs with errors returned rather than the library's default abort, so that
// a failure can be named before the run is brought down on every rank. Calls are started
// without blocking and waited for here: when a rank dies, mpirun sends the others SIGTERM
// and kills them a second later, and an island blocked on the dead one must notice first.
#include "tools/islands/transport.h"

#include <mpi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "storage/wholefile.h"
#include "tools/islands/placement.h"
#include "storage/interrupt.h"

namespace {

int rank = 0, ranks = 1;

// After an interrupt the islands stop together within a few generations; until they have
// agreed to, a call that has not completed this long after one is waiting on an island
// that is gone. Once they have agreed, every island is known to be there to finish.
constexpr std::chrono::milliseconds interruptgrace(600);
bool stopagreed = false;

[[noreturn]] void endrun(const std::string& why)
{
    removetemporaries();
    std::fprintf(stderr, "formwright-evolve: island %d %s\n", rank, why.c_str());
    std::fflush(stderr);
    MPI_Abort(MPI_COMM_WORLD, 1);
    std::_Exit(1);
}

void check(int code, const char* during)
{
    if (code == MPI_SUCCESS)
        return;
    char text[MPI_MAX_ERROR_STRING];
    int length = 0;
    if (MPI_Error_string(code, text, &length) != MPI_SUCCESS)
        length = std::snprintf(text, sizeof text, "error %d", code);
    endrun(std::string("lost contact with the other islands while ") + during + ": " + std::string(text, length));
}

// The longest wait on another island, from joinislands. Island 0 gives up first: the
// others wait this much longer, so that island 0 has written what it holds before mpirun,
// seeing the first island end, ends the others.
std::chrono::duration<double> timeout(60.0);
constexpr std::chrono::seconds outputsgrace(2);

std::chrono::duration<double> waitlimit()
{
    return rank == 0 ? timeout : timeout + outputsgrace;
}

void (*lastwords)(void*, const islandsilence&) = nullptr;
void* lastwordscontext = nullptr;

// "island 3", or for a collective call, where MPI does not say whom it waits for,
// "another island".
std::string silent(int peer)
{
    return peer >= 0 ? "island " + std::to_string(peer) : "another island";
}

// Ends this island at once: the silent island may hold its connections open, so neither
// an abort through MPI nor finalizing would return. mpirun sees the rank end without
// finalizing and ends the others that can still hear it; those that cannot time out too.
[[noreturn]] void endsilent(int peer, const char* during)
{
    std::fprintf(stderr, "formwright-evolve: island %d heard nothing from %s for %g s while %s\n", rank,
                 silent(peer).c_str(), waitlimit().count(), during);
    std::fflush(stderr);
    if (lastwords)
        lastwords(lastwordscontext, islandsilence{peer, during, waitlimit().count()});
    removetemporaries();
    std::_Exit(1);
}

// Waits for every request; peers[k] is the island request k waits on, or -1 for a
// collective call. An island that waits long sleeps between tests, leaving the processor
// to the islands it waits for when there are more islands than free processors.
void waitall(MPI_Request* requests, const int* peers, int count, const char* during)
{
    using clock = std::chrono::steady_clock;
    static clock::time_point interrupted;
    static bool seen = false;
    const clock::time_point start = clock::now();
    for (int tests = 0;; ++tests) {
        int pending = -1;
        for (int k = 0; k < count && pending < 0; ++k) {
            int done = 0;
            check(MPI_Test(&requests[k], &done, MPI_STATUS_IGNORE), during);
            if (!done)
                pending = k;
        }
        if (pending < 0)
            return;
        if (tests >= 100)
            std::this_thread::sleep_for(std::chrono::microseconds(tests >= 10000 ? 1000 : 20));
        if (clock::now() - start > waitlimit())
            endsilent(peers[pending], during);
        if (interruption() == 0 || stopagreed)
            continue;
        if (!seen) {
            seen = true;
            interrupted = clock::now();
        } else if (clock::now() - interrupted > interruptgrace) {
            endrun(std::string("stopped: the other islands no longer answer (while ") + during + ")");
        }
    }
}

void wait(MPI_Request& request, const char* during, int peer = -1)
{
    waitall(&request, &peer, 1, during);
}

}  // namespace

// Open MPI's hardware discovery would otherwise open every X display it can reach, to
// look for graphics cards the islands never use, and die when one of them closes.
void joinislands(double seconds)
{
    timeout = std::chrono::duration<double>(seconds);
    setenv("HWLOC_COMPONENTS", "-gl", 0);
    int provided = 0;
    if (MPI_Init_thread(nullptr, nullptr, MPI_THREAD_FUNNELED, &provided) != MPI_SUCCESS) {
        std::fputs("formwright-evolve: --islands: MPI could not start\n", stderr);
        std::_Exit(1);
    }
    check(MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN), "starting");
    check(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "starting");
    check(MPI_Comm_size(MPI_COMM_WORLD, &ranks), "starting");
    keepwithincallersmask();
}

void onsilence(void (*words)(void* context, const islandsilence& silence), void* context)
{
    lastwords = words;
    lastwordscontext = context;
}

int islandnumber()
{
    return rank;
}

int islandcount()
{
    return ranks;
}

void leaveislands()
{
    check(MPI_Finalize(), "ending");
}

bool allagree(bool ok)
{
    int mine = ok ? 1 : 0, all = 0;
    MPI_Request request;
    check(MPI_Iallreduce(&mine, &all, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD, &request), "checking the options");
    wait(request, "checking the options");
    return all == 1;
}

int agreedinterruption()
{
    const int signal = highest(interruption());
    stopagreed = signal != 0;
    return signal;
}

std::uint32_t sharedseed(std::uint32_t seed)
{
    MPI_Request request;
    check(MPI_Ibcast(&seed, 1, MPI_UINT32_T, 0, MPI_COMM_WORLD, &request), "sharing the seed");
    wait(request, "sharing the seed");
    return seed;
}

int highest(int value)
{
    int all = 0;
    MPI_Request request;
    check(MPI_Iallreduce(&value, &all, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD, &request),
          "agreeing on the state of the run");
    wait(request, "agreeing on the state of the run");
    return all;
}

void exchangerecords(const std::vector<int>& destinations, const std::vector<int>& sources, const chrome* leaving,
                     int count, chrome* arrivals)
{
    const int bytes = count * static_cast<int>(sizeof(chrome));
    std::vector<MPI_Request> requests;
    std::vector<int> peers;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        requests.emplace_back();
        peers.push_back(sources[k]);
        check(MPI_Irecv(arrivals + k * count, bytes, MPI_BYTE, sources[k], 0, MPI_COMM_WORLD, &requests.back()),
              "receiving migrants");
    }
    for (int to : destinations) {
        requests.emplace_back();
        peers.push_back(to);
        check(MPI_Isend(leaving, bytes, MPI_BYTE, to, 0, MPI_COMM_WORLD, &requests.back()), "sending migrants");
    }
    waitall(requests.data(), peers.data(), static_cast<int>(requests.size()), "exchanging migrants");
}

std::vector<std::string> gathertext(const std::string& mine)
{
    const int size = static_cast<int>(mine.size());
    std::vector<int> sizes(rank == 0 ? ranks : 0), offsets(sizes.size());
    MPI_Request request;
    check(MPI_Igather(&size, 1, MPI_INT, sizes.data(), 1, MPI_INT, 0, MPI_COMM_WORLD, &request), "gathering");
    wait(request, "gathering");
    int total = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        offsets[i] = total;
        total += sizes[i];
    }
    std::string all(static_cast<std::size_t>(total), '\0');
    check(MPI_Igatherv(mine.data(), size, MPI_CHAR, all.data(), sizes.data(), offsets.data(), MPI_CHAR, 0,
                       MPI_COMM_WORLD, &request),
          "gathering");
    wait(request, "gathering");
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        texts.push_back(all.substr(offsets[i], sizes[i]));
    return texts;
}

std::string scattertext(const std::vector<std::string>& texts)
{
    std::vector<int> sizes, offsets;
    std::string all;
    for (const std::string& text : texts) {
        offsets.push_back(static_cast<int>(all.size()));
        sizes.push_back(static_cast<int>(text.size()));
        all += text;
    }
    int size = 0;
    MPI_Request request;
    check(MPI_Iscatter(sizes.data(), 1, MPI_INT, &size, 1, MPI_INT, 0, MPI_COMM_WORLD, &request),
          "sending the loaded islands");
    wait(request, "sending the loaded islands");
    std::string mine(static_cast<std::size_t>(size), '\0');
    check(MPI_Iscatterv(all.data(), sizes.data(), offsets.data(), MPI_CHAR, mine.data(), size, MPI_CHAR, 0,
                        MPI_COMM_WORLD, &request),
          "sending the loaded islands");
    wait(request, "sending the loaded islands");
    return mine;
}

std::vector<islandresult> shareresults(const islandresult& mine)
{
    std::vector<islandresult> all(ranks);
    MPI_Request request;
    check(MPI_Iallgather(&mine, sizeof mine, MPI_BYTE, all.data(), sizeof mine, MPI_BYTE, MPI_COMM_WORLD, &request),
          "gathering the results");
    wait(request, "gathering the results");
    return all;
}
