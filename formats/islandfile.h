// The population file of an island run: one island's file is the population file of a
// run without islands; several islands' files are held in one document, so that a
// checkpoint of the whole archipelago is written whole or not at all.
#pragma once

#include <string>
#include <vector>

// The "format" of a document holding several islands.
extern const char* const islandsformat;

// The file's text from each island's population file text, in island order.
std::string islandstext(const std::vector<std::string>& islands);

// Reads path and splits it as splitislands does; false with why naming path.
bool readislands(const std::string& path, int count, std::vector<std::string>& islands, std::string& why);

// The islands' population file texts from a file's text, which must hold exactly count
// of them; a population file without islands holds one. False with why.
bool splitislands(const std::string& text, int count, std::vector<std::string>& islands, std::string& why);
