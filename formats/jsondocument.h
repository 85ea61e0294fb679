// The JSON of the population and islands files read with the limits a loader of any file
// a user hands it needs, and the checksums they carry. For the formats'
// own sources only: the formats' public headers name no JSON type.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

// Deeper than any file of ours nests (an islands file: document, islands, population,
// records, list).
constexpr int maxjsondepth = 8;

// Parses text into doc; false with why when it is not JSON or is cut short (naming the
// byte), nests deeper than maxjsondepth, holds more than maxvalues values (which bounds
// the memory the tree takes), holds an object with a key twice, or holds a number no
// double can hold. Never throws.
bool parsejson(const std::string& text, long long maxvalues, nlohmann::json& doc, std::string& why);

// A document's text with a "checksum" field put first, where the key's order puts it:
// canonical is the compact text of an object, which the checksum covers.
std::string withchecksum(const std::string& canonical);

// Checks the checksum field at the start of text against the text it covers: the text
// without the field, up to the closing brace. True when it matches (found set) or text
// does not start with one (a file written by hand or by an older version); false with why.
// Checked on the bytes before parsing, a damaged file is refused without being parsed.
bool checktextsum(const std::string& text, bool& found, std::string& why);

// After parsing: the "checksum" field was checked (found) and is taken out of doc, or doc
// holds none; a checksum elsewhere than first means the file was rewritten, and is refused.
bool takechecksum(nlohmann::json& doc, bool found, std::string& why);
