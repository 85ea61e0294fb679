// --islands on MPI: the island of this rank, linked to the others through transport.h.
#include "tools/islands/islands.h"
#include "tools/islands/transport.h"

namespace {

// Ranks learn of each other only by meeting: the stop and the progress line are meetings.
bool stopshere(long long)
{
    return agreedinterruption() != 0;
}

const islandlink mpilink = {islandnumber,       islandcount,  allagree,        sharedseed, highest,
                            agreedinterruption, stopshere,    exchangerecords, gathertext, scattertext,
                            shareresults,       shareresults, onsilence};

}  // namespace

int runislands(const evolveoptions& options)
{
    joinislands(options.islandtimeout);
    const int status = runisland(options, mpilink, defaultteam());
    leaveislands();
    return status;
}
