// --islands on MPI: the island of this rank, linked to the others through transport.h.
#include "tools/islands/islands.h"
#include "tools/islands/transport.h"

namespace {

const islandlink mpilink = {islandnumber,    islandcount, allagree,    sharedseed,   highest,  agreedinterruption,
                            exchangerecords, gathertext,  scattertext, shareresults, onsilence};

}  // namespace

int runislands(const evolveoptions& options)
{
    joinislands(options.islandtimeout);
    const int status = runisland(options, mpilink, defaultteam());
    leaveislands();
    return status;
}
