// formwright-evolve: the window program's genetic algorithm run from the command line for
// a number of generations, with its results written to files.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "geometry/shapes.h"
#include "storage/interrupt.h"
#include "tools/islands/islands.h"
#include "tools/evolve/options.h"
#include "tools/evolve/run.h"
#include "tools/evolve/stuck.h"
#include "tools/evolve/usage.h"

static void complain(const std::string& message)
{
    std::fprintf(stderr, "formwright-evolve: %s\n", message.c_str());
}

// A text on standard output that did not arrive whole is a failure: 1.
static int finishoutput(std::FILE* out, int status)
{
    // Flushing here brings out a write error, such as a full disk, that buffering would otherwise
    // hide until exit; ferror catches one met by an earlier write.
    if (std::fflush(out) == 0 && std::ferror(out) == 0)
        return status;
    // The stream's error flag can be set while errno is 0; EIO then gives the message a cause.
    complain(std::string("cannot write to ") + (out == stdout ? "standard output" : "standard error") + ": " +
             std::strerror(errno ? errno : EIO));
    // Only a success is turned into 1, so the status of an interrupt survives a failed write.
    return status == 0 ? 1 : status;
}

int main(int argc, char** argv)
{
    catchinterrupts();
    initnormals();
    evolveoptions options;
    std::string message;
    options.commandline.assign(argv, argv + argc);
    switch (parseoptions(argc, argv, options, message)) {
        case commandresult::help: printusage(stdout); return finishoutput(stdout, 0);
        case commandresult::version: printversion(stdout); return finishoutput(stdout, 0);
        case commandresult::bad: complainusage(stderr, "formwright-evolve", message); return 2;
        case commandresult::run: break;
    }
    // parseoptions refuses the two kinds of islands together, so the order of these two tests
    // decides nothing.
    if (options.islands)
        return runislands(options);
    if (options.localislands > 0)
        return runlocalislands(options);
    evolverun run;
    if (!preparerun(options, run, message)) {
        complain(message);
        return 2;
    }
    warnifstuck(options);
    evolve(options, run, !options.quiet);
    const auto failures = writeoutputs(options, run);
    for (const std::string& failure : failures)
        complain(failure);
    std::FILE* const summary = summarystream(options);
    // Cleared so that an errno left by earlier work is not reported as the cause of a failed
    // summary.
    errno = 0;
    printsummary(summary, options, run);
    // An interrupt outranks failed outputs: with both, the failures are still printed but the
    // status is the interrupt's.
    const int status = run.interrupted ? interruptedstatus(run.interrupted) : failures.empty() ? 0 : 1;
    return finishoutput(summary, status);
}
