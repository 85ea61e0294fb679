// The snapshot where no offscreen context is built in (the Windows build): it says so.
#include "viewer/snapshot.h"

bool writesnapshot(run&, const snapshotrequest&, std::string& message)
{
    message = "--snapshot: this build cannot draw without a window; the Linux build draws snapshots";
    return false;
}
