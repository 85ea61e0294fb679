// One run of formwright-evolve in its fixed order of work: seed, settings, randomize if
// asked, the generations, then the outputs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/evolve/options.h"
#include "tools/evolve/outputfile.h"

struct evolverun {
    std::uint32_t seed = 0;
    outputfile history;    // open while the generations run, when asked for
    double seconds = 0.0;  // time the generations took
};

// Every output file asked for must be writable and all must be distinct; false with one
// line naming the option at fault.
bool checkoutputs(const evolveoptions& options, std::string& message);

// Everything that can fail before the work starts: the evaluation threads, every output
// file (each must be writable and all distinct), the seed from the clock when none is
// given. False with one line naming the option at fault.
bool preparerun(const evolveoptions& options, evolverun& run, std::string& message);

// From the start-up state, so that a run is the same in a fresh process or after another:
// seed, settings, randomize if asked.
void startrun(const evolveoptions& options, std::uint32_t seed);

// startrun from the run's seed, then the generations, each adding its history row.
void evolve(const evolveoptions& options, evolverun& run, bool progressallowed);

// The dump, the history and the OBJ file, each when asked for; one line per failure.
std::vector<std::string> writeoutputs(const evolveoptions& options, evolverun& run);

// One line: the seed, the generations and their speed, and the best record's fit values.
void printsummary(std::FILE* out, const evolveoptions& options, const evolverun& run);
