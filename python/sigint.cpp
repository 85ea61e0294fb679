// The handler counts the signal and calls the one it replaced, so the interpreter's
// handler sees every SIGINT as if nothing stood between them. A handler knows nothing but
// static storage: the count, the replaced action and how many watches are open (nested
// steps, from a callback, share one handler).
#include "python/sigint.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<unsigned> sigints{0};
struct sigaction replaced;
int watches = 0;  // changed only by the main thread, under the interpreter's lock

void counting(int signal, siginfo_t* info, void* context)
{
    sigints.fetch_add(1);
    if (replaced.sa_flags & SA_SIGINFO)
        replaced.sa_sigaction(signal, info, context);
    else
        replaced.sa_handler(signal);
}

}  // namespace

void startwatch(sigintwatch& watch, bool mainthread)
{
    watch.seen = sigints.load();
    if (!mainthread)
        return;
    if (watches == 0) {
        struct sigaction current;
        if (sigaction(SIGINT, nullptr, &current) != 0)
            return;
        const bool plain = !(current.sa_flags & SA_SIGINFO);
        if (plain && (current.sa_handler == SIG_IGN || current.sa_handler == SIG_DFL))
            return;
        replaced = current;
        struct sigaction counter = {};
        counter.sa_sigaction = counting;
        counter.sa_flags = SA_SIGINFO | SA_ONSTACK | (current.sa_flags & SA_RESTART);
        sigemptyset(&counter.sa_mask);
        if (sigaction(SIGINT, &counter, nullptr) != 0)
            return;
    }
    watches += 1;
    watch.watching = true;
}

bool interrupted(const sigintwatch& watch)
{
    return watch.watching && sigints.load() != watch.seen;
}

void takeup(sigintwatch& watch)
{
    watch.seen = sigints.load();
}

// A handler someone set meanwhile (signal.signal in a callback) is left in place.
void endwatch(sigintwatch& watch)
{
    if (!watch.watching)
        return;
    watch.watching = false;
    watches -= 1;
    if (watches > 0)
        return;
    struct sigaction current;
    if (sigaction(SIGINT, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) &&
        current.sa_sigaction == counting)
        sigaction(SIGINT, &replaced, nullptr);
}
