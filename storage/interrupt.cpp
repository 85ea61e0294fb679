// The handler only stores the signal's number, or removes the temporaries through the
// writer's async-signal-safe routine and dies of the signal with its default action.
#include "storage/interrupt.h"

#include <csignal>

#include "storage/wholefile.h"

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void onsignal(int signal)
{
#ifdef SIGQUIT
    const bool abort = caught != 0 || signal == SIGQUIT;
#else
    const bool abort = caught != 0;
#endif
    if (!abort) {
        caught = signal;
        return;
    }
    removetemporaries();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void catchinterrupts()
{
    std::signal(SIGINT, onsignal);
    std::signal(SIGTERM, onsignal);
#ifdef SIGHUP
    std::signal(SIGHUP, onsignal);
#endif
#ifdef SIGQUIT
    std::signal(SIGQUIT, onsignal);
#endif
}

int interruption()
{
    return caught;
}

int interruptedstatus(int signal)
{
    constexpr int killedbysignal = 128;
    return killedbysignal + signal;
}
