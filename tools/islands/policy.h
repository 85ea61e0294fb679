// The choices that shape an archipelago, as the command line names them.
#pragma once

// Where migrants go. ring: to the next island; full: to every other island; random: to
// one other island drawn anew at each migration from the run's seed.
enum class topology { ring, full, random };

// Which records leave. best: copies of the island's best; random: copies of records
// drawn from the whole population. Either way the arrivals replace the receiver's worst.
enum class migratepolicy { best, random };
