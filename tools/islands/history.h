// The history CSV of an island run: the rows of a run without islands with the island's
// number after the generation, rows ordered by generation, then island.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "formats/historyrows.h"

// The header line, with the column "island" after "generation".
std::string islandhistoryheader();

// Adds the row of the generation that has just run on this island, as a run without
// islands writes it.
void addhistoryrow(std::string& rows, const historyrow& row);

// Writes the rows each island collected over the same generations (rows[i] from island
// i), interleaved: one generation's row of every island before the next generation's.
void writeislandrows(std::FILE* file, const std::vector<std::string>& rows);

// A loaded archipelago's --history goes on in the file its earlier stretch wrote, as a run
// without islands does: copies the file to out after checking that it is a history of
// islands whose last row is the loaded generation's (or the last kept before it) of the
// last island. continued is false, and nothing written, when path holds no file or an
// empty one.
bool continueislandhistory(const std::string& path, int loaded, int every, int islands, std::FILE* out, bool& continued,
                           std::string& why);
