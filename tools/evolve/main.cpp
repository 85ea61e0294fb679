// formwright-evolve: the window program's genetic algorithm run from the command line for
// a number of generations, with its results written to files.
#include <cstdio>
#include <string>

#include "geometry/shapes.h"
#include "tools/evolve/islands.h"
#include "tools/evolve/options.h"
#include "tools/evolve/run.h"
#include "tools/evolve/usage.h"

static void complain(const std::string& message)
{
    std::fprintf(stderr, "formwright-evolve: %s\n", message.c_str());
}

int main(int argc, char** argv)
{
    initnormals();
    evolveoptions options;
    std::string message;
    switch (parseoptions(argc, argv, options, message)) {
    case parseresult::help:
        printusage(stdout);
        return 0;
    case parseresult::version:
        printversion(stdout);
        return 0;
    case parseresult::bad:
        complain(message);
        return 2;
    case parseresult::run:
        break;
    }
    if (options.islands)
        return runislands(options);
    evolverun run;
    if (!preparerun(options, run, message)) {
        complain(message);
        return 2;
    }
    evolve(options, run, true);
    const auto failures = writeoutputs(options, run);
    for (const std::string& failure : failures)
        complain(failure);
    printsummary(stdout, options, run);
    return failures.empty() ? 0 : 1;
}
