// The document is {"format": "formwright-islands", "version": 1, "islands": [...]}, each
// entry one island's population file as it stands alone; the entries are put together
// as text, so writing never parses the populations again.
#include "formats/islandfile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

const char* const islandsformat = "formwright-islands";

std::string islandstext(const std::vector<std::string>& islands)
{
    if (islands.size() == 1)
        return islands.front();
    std::string text = std::string("{\"format\": \"") + islandsformat + "\", \"version\": 1, \"islands\": [\n";
    for (std::size_t i = 0; i < islands.size(); ++i) {
        text += islands[i];
        text += i + 1 < islands.size() ? ",\n" : "]}\n";
    }
    return text;
}

// Anything but a document of islands is taken as one island's file, for the population
// file's own reader to accept or refuse with its own reasons.
bool splitislands(const std::string& text, int count, std::vector<std::string>& islands, std::string& why)
{
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    const bool archipelago = doc.is_object() && doc.contains("format") && doc["format"] == islandsformat;
    islands.clear();
    if (!archipelago) {
        islands.push_back(text);
    } else {
        const auto found = doc.find("islands");
        if (found == doc.end() || !found->is_array()) {
            why = "its \"islands\" is not a list";
            return false;
        }
        for (const nlohmann::json& island : *found)
            islands.push_back(island.dump());
    }
    if (static_cast<int>(islands.size()) != count) {
        why = "it holds " + std::to_string(islands.size()) + " island" + (islands.size() == 1 ? "" : "s") +
              ", the run has " + std::to_string(count);
        return false;
    }
    return true;
}

bool readislands(const std::string& path, int count, std::vector<std::string>& islands, std::string& why)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        why = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    if (!splitislands(text, count, islands, why)) {
        why = "'" + path + "': " + why;
        return false;
    }
    return true;
}
