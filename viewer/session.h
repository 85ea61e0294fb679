// The window program's command line for runs shared with formwright-evolve: --seed N
// repeats a session, --load FILE opens on a saved population and its settings,
// --save-on-exit FILE writes the population when the program closes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sessionoptions {
    std::optional<std::uint32_t> seed;  // unset: the clock, as the program has always seeded
    std::string load, saveonexit;       // empty: not asked for
};

enum class sessionparse { run, help, bad };

// Fills options from the arguments; on bad, message is one line naming what is wrong.
sessionparse parsesession(int argc, const char* const* argv, sessionoptions& options, std::string& message);

// Before the window opens: checks the file to save to, loads and applies the file to load
// (nothing changes if it is bad), seeds the random source (a loaded run's state goes on
// unless --seed is given) and prints "seed N" on standard output. False with message.
bool startsession(const sessionoptions& options, std::uint32_t& seed, std::string& message);

// At the end: writes the population when asked for; false with message.
bool endsession(const sessionoptions& options, std::uint32_t seed, std::string& message);
