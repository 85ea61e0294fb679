// The document is {"checksum": ..., "format": "formwright-islands", "islands": [...],
// "version": 1}, each entry one island's population file as it stands alone, with its own
// checksum; the entries are put together as text, so writing never parses the
// populations again, and the document's checksum covers them as written.
#include "formats/islandfile.h"

#include "formats/jsondocument.h"
#include "formats/populationfile.h"
#include "storage/readfile.h"

using nlohmann::json;

const char* const islandsformat = "formwright-islands";

namespace {

constexpr int islandsfileversion = 1;

std::string withoutlinebreak(const std::string& text)
{
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The checks on a document of islands; false with why naming what is wrong.
bool readarchipelago(json& doc, bool summed, std::vector<std::string>& islands, std::string& why)
{
    if (!takechecksum(doc, summed, why))
        return false;
    for (const auto& item : doc.items())
        if (item.key() != "format" && item.key() != "version" && item.key() != "islands") {
            why = "unexpected '" + item.key() + "' in the islands file";
            return false;
        }
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || *version != islandsfileversion) {
        why = "its 'version' is " + (version == doc.end() ? std::string("missing") : version->dump().substr(0, 20)) +
              ", and this program reads version " + std::to_string(islandsfileversion);
        return false;
    }
    const auto found = doc.find("islands");
    if (found == doc.end() || !found->is_array()) {
        why = "its 'islands' is not a list";
        return false;
    }
    for (const json& island : *found) {
        if (!island.is_object()) {
            why = "island " + std::to_string(islands.size()) + " is not a population file";
            return false;
        }
        islands.push_back(island.dump());
    }
    return true;
}

}  // namespace

std::string islandstext(const std::vector<std::string>& islands)
{
    if (islands.size() == 1)
        return islands.front();
    std::string canonical = std::string("{\"format\":\"") + islandsformat + "\",\"islands\":[";
    for (std::size_t i = 0; i < islands.size(); ++i)
        canonical += (i > 0 ? "," : "") + withoutlinebreak(islands[i]);
    canonical += "],\"version\":" + std::to_string(islandsfileversion) + "}";
    return withchecksum(canonical) + "\n";
}

// A population file is one island's file, for the population file's own reader to accept
// or refuse with its own reasons.
bool splitislands(const std::string& text, int count, std::vector<std::string>& islands, std::string& why)
{
    islands.clear();
    bool summed = false;
    if (!checktextsum(text, summed, why))
        return false;
    json doc;
    if (!parsejson(text, populationfilevalues * (count > 0 ? count : 1), doc, why)) {
        why = "not an islands or population file (" + why + ")";
        return false;
    }
    const auto format = doc.is_object() ? doc.find("format") : doc.end();
    if (format != doc.end() && *format == populationformat) {
        islands.push_back(text);
    } else if (format != doc.end() && *format == islandsformat) {
        if (!readarchipelago(doc, summed, islands, why)) {
            islands.clear();
            return false;
        }
    } else {
        why = "not an islands or population file";
        return false;
    }
    if (static_cast<int>(islands.size()) != count) {
        why = "it holds " + std::to_string(islands.size()) + " island" + (islands.size() == 1 ? "" : "s") +
              ", the run has " + std::to_string(count);
        islands.clear();
        return false;
    }
    return true;
}

bool readislands(const std::string& path, int count, std::vector<std::string>& islands, std::string& why)
{
    std::string text;
    if (!readbounded(path, populationfilebound * static_cast<std::size_t>(count > 0 ? count : 1), text, why))
        return false;
    if (!splitislands(text, count, islands, why)) {
        why = "'" + path + "': " + why;
        return false;
    }
    return true;
}
