// Every call runs with errors returned rather than the library's default abort, so that
// a failure can be named before the run is brought down on every rank.
#include "tools/evolve/islandring.h"

#include <mpi.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Set once by joinislands and read by the functions below; until then they describe a single
// island.
int rank = 0, ranks = 1;

[[noreturn]] void lostcontact(int code, const char* during)
{
    char text[MPI_MAX_ERROR_STRING];
    int length = 0;
    if (MPI_Error_string(code, text, &length) != MPI_SUCCESS)
        length = std::snprintf(text, sizeof text, "error %d", code);
    std::fprintf(stderr, "formwright-evolve: island %d lost contact with the other islands while %s: %.*s\n", rank,
                 during, length, text);
    // MPI_Abort ends the other ranks too, which could otherwise wait forever for this one. The
    // _Exit after it guarantees that this function does not return.
    MPI_Abort(MPI_COMM_WORLD, 1);
    std::_Exit(1);
}

void check(int code, const char* during)
{
    if (code != MPI_SUCCESS)
        lostcontact(code, during);
}

}  // namespace

void joinislands()
{
    int provided = 0;
    // Funneled means the process may have other threads, but only the one that started MPI may
    // call it. A failure here cannot go through check, which relies on MPI running.
    if (MPI_Init_thread(nullptr, nullptr, MPI_THREAD_FUNNELED, &provided) != MPI_SUCCESS) {
        std::fputs("formwright-evolve: --islands: MPI could not start\n", stderr);
        std::_Exit(1);
    }
    check(MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN), "starting");
    check(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "starting");
    check(MPI_Comm_size(MPI_COMM_WORLD, &ranks), "starting");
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
    // The minimum is 1 only if every rank passed 1. Like the other collective calls here, it has
    // to be reached by all ranks in the same order, or they wait for each other.
    int mine = ok ? 1 : 0, all = 0;
    check(MPI_Allreduce(&mine, &all, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD), "checking the options");
    return all == 1;
}

std::uint32_t sharedseed(std::uint32_t seed)
{
    // Rank 0's seed overwrites the value on the other ranks, so whatever they passed is ignored.
    check(MPI_Bcast(&seed, 1, MPI_UINT32_T, 0, MPI_COMM_WORLD), "sharing the seed");
    return seed;
}

int sharedstatus(int status)
{
    int highest = 0;
    check(MPI_Allreduce(&status, &highest, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD), "sharing the exit status");
    return highest;
}

void exchangemigrants(int count, chrome* arrivals)
{
    const int bytes = count * static_cast<int>(sizeof(chrome));
    // The first count records go to the next rank while others arrive from the previous one: of 4
    // ranks, rank 0 sends to 1 and receives from 3. Adding ranks keeps the remainder from being
    // negative. The combined call avoids a ring of blocked sends, and arrivals must not overlap
    // the records sent.
    check(MPI_Sendrecv(chromes, bytes, MPI_BYTE, (rank + 1) % ranks, 0, arrivals, bytes, MPI_BYTE,
                       (rank + ranks - 1) % ranks, 0, MPI_COMM_WORLD, MPI_STATUS_IGNORE),
          "sending migrants");
}

std::vector<std::string> gathertext(const std::string& mine)
{
    const int size = static_cast<int>(mine.size());
    // Only rank 0 receives, so elsewhere these stay empty, and so does the returned list.
    std::vector<int> sizes(rank == 0 ? ranks : 0), offsets(sizes.size());
    check(MPI_Gather(&size, 1, MPI_INT, sizes.data(), 1, MPI_INT, 0, MPI_COMM_WORLD), "gathering the history");
    int total = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Each text starts where the ones before it end: sizes 5, 0 and 7 give offsets 0, 5 and 5,
        // with a total of 12.
        offsets[i] = total;
        total += sizes[i];
    }
    std::string all(static_cast<std::size_t>(total), '\0');
    check(MPI_Gatherv(mine.data(), size, MPI_CHAR, all.data(), sizes.data(), offsets.data(), MPI_CHAR, 0,
                      MPI_COMM_WORLD),
          "gathering the history");
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        texts.push_back(all.substr(offsets[i], sizes[i]));
    return texts;
}

std::vector<islandresult> shareresults(const islandresult& mine)
{
    std::vector<islandresult> all(ranks);
    // Results travel as raw bytes, so islandresult must hold plain values without pointers and
    // have the same layout on every rank.
    check(MPI_Allgather(&mine, sizeof mine, MPI_BYTE, all.data(), sizeof mine, MPI_BYTE, MPI_COMM_WORLD),
          "gathering the results");
    return all;
}

void sendpopulation(int from)
{
    // Every rank must pass the same from, or a send or receive would have no partner. Island 0's
    // own population is already in place, and otherwise it is overwritten.
    if (from == 0)
        return;
    const int bytes = static_cast<int>(sizeof chromes);
    if (rank == from)
        check(MPI_Send(chromes, bytes, MPI_BYTE, 0, 1, MPI_COMM_WORLD), "sending the best island");
    else if (rank == 0)
        check(MPI_Recv(chromes, bytes, MPI_BYTE, from, 1, MPI_COMM_WORLD, MPI_STATUS_IGNORE),
              "receiving the best island");
}
