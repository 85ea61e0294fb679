// --island-settings FILE: one run exploring several settings. The file is a JSON list
// with one object per island, each naming some of the algorithm's settings as the summary
// reports them ([{"mutation": 20}, {"mutation": 60, "cross": "swap"}]); their values pass
// the command line's own checks, and an island's settings stand over the command line's.
#pragma once

#include <string>
#include <vector>

#include "tools/evolve/options.h"

// Reads and checks path for a run of count islands; each island's settings come back as
// the options that give them ("--mutation=20"), as one text per island (a JSON list of
// strings, to travel to its island). False with one line naming path and what is wrong.
bool readislandsettings(const std::string& path, int count, std::vector<std::string>& islands, std::string& why);

// options with one island's settings (its text from readislandsettings) over them. A factor
// the island gives alone sets the other to 1 minus it, as on the command line.
evolveoptions withislandsettings(const evolveoptions& options, const std::string& island);
