// The history CSV of an island run: the rows of a run without islands with the island's
// number after the generation, rows ordered by generation, then island.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/run.h"

// The header line, with the column "island" after "generation".
std::string islandhistoryheader();

// Adds the row of the generation that has just run on this island, as a run without
// islands writes it.
void addhistoryrow(std::string& rows, const run& r);

// Writes the rows each island collected over the same generations (rows[i] from island
// i), interleaved: one generation's row of every island before the next generation's.
void writeislandrows(std::FILE* file, const std::vector<std::string>& rows);
