// The parser's callback sees every object opened and every key, so it holds the depth and
// the keys of each open object; a failure throws out of the parser and is caught here
// with every other exception parsing can raise.
#include "formats/jsondocument.h"

#include <charconv>
#include <exception>
#include <set>
#include <vector>

#include "formats/checksum.h"

using nlohmann::json;

namespace {

// Reads JSON text into a tree under limits on depth, values and repeated keys, and adds, checks
// and removes a checksum of the text. A reader calls checktextsum on the raw bytes, then
// parsejson, then takechecksum with the found flag from the first call, which tells a checked
// field from one that stands elsewhere. Writing goes through withchecksum, whose fixed prefix is
// what checktextsum looks for.
struct refusal {
    std::string what;
};

// The parser with each number that is not whole read again from its text by
// std::from_chars, which rounds correctly, so the digits any writer gives for a double
// (at least its shortest round-trip digits) read back as that double.
struct exactnumbers : nlohmann::detail::json_sax_dom_callback_parser<json> {
    using json_sax_dom_callback_parser::json_sax_dom_callback_parser;
    bool number_float(json::number_float_t value, const json::string_t& text)
    {
        double exact = 0.0;
        const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), exact);
        // A number out of range sets error and leaves exact unusable, so the parser's own value
        // stands.
        if (stop == text.data() + text.size() && error == std::errc())
            value = exact;
        return json_sax_dom_callback_parser::number_float(value, text);
    }
};

}  // namespace

bool parsejson(const std::string& text, long long maxvalues, json& doc, std::string& why)
{
    std::vector<std::set<std::string>> open;
    long long values = 0;
    const json::parser_callback_t check = [&](int depth, json::parse_event_t event, json& parsed) {
        if (depth > maxjsondepth)
            throw refusal{"it nests deeper than " + std::to_string(maxjsondepth) + " levels"};
        // Containers count twice, at their start and end, and keys not at all: {"a":[1,2]} counts
        // as 6.
        if (event != json::parse_event_t::key && ++values > maxvalues)
            throw refusal{"it holds more than " + std::to_string(maxvalues) + " values"};
        if (event == json::parse_event_t::object_start)
            open.emplace_back();
        else if (event == json::parse_event_t::object_end && !open.empty())
            open.pop_back();
        else if (event == json::parse_event_t::key && !open.empty() &&
                 !open.back().insert(parsed.get_ref<const std::string&>()).second)
            throw refusal{"it holds the key '" + parsed.get_ref<const std::string&>() + "' twice in one object"};
        // False would silently drop the value from the tree, so a refusal throws instead.
        return true;
    };
    try {
        // This handler throws on a syntax error by default, so the result of sax_parse needs no
        // test.
        exactnumbers reader(doc, check);
        json::sax_parse(text, &reader);
        return true;
    } catch (const refusal& bad) {
        why = bad.what;
    } catch (const json::parse_error& error) {
        why = "not JSON, or cut short, at byte " + std::to_string(error.byte);
    } catch (const json::out_of_range&) {
        why = "it holds a number too large for a double";
    } catch (const std::exception& error) {
        why = std::string("it cannot be read as JSON (") + error.what() + ")";
    }
    // A throw can leave a half-built tree behind.
    doc = json();
    return false;
}

namespace {

const std::string checksumstart = "{\"checksum\":\"";
const std::string checksumkind = "crc32c:";

}  // namespace

std::string withchecksum(const std::string& canonical)
{
    // The prefix brings its own opening brace, so the one in canonical is dropped. canonical needs
    // at least one field, since a comma always follows the checksum.
    return checksumstart + checksumof(canonical) + "\"," + canonical.substr(1);
}

bool checktextsum(const std::string& text, bool& found, std::string& why)
{
    // The match is exact: a space after the colon makes found false, and takechecksum then refuses
    // the field it meets in the parsed document.
    found = text.compare(0, checksumstart.size(), checksumstart) == 0;
    if (!found)
        return true;
    const std::size_t close = text.find('"', checksumstart.size());
    if (close == std::string::npos || text.compare(close, 2, "\",") != 0) {
        why = "its checksum is not followed by the content it covers";
        return false;
    }
    const std::string named = text.substr(checksumstart.size(), close - checksumstart.size());
    if (named.compare(0, checksumkind.size(), checksumkind) != 0) {
        why = "its checksum '" + named.substr(0, 40) + "' is of no kind this version knows (crc32c)";
        return false;
    }
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos || end <= close + 1 || text[end] != '}') {
        why = "not JSON, or cut short, after its checksum";
        return false;
    }
    // Rebuilds the sum of the canonical text: its opening brace first, then the bytes from close +
    // 2 through end, which are end - close - 1 bytes. Whitespace after the last brace is left out.
    if (checksumtext(crc32cmore(crc32cmore(0, "{", 1), &text[close + 2], end - close - 1)) != named) {
        why =
            "its checksum does not match its content: the file is damaged (or was edited by hand: then "
            "remove the 'checksum' field)";
        return false;
    }
    return true;
}

bool takechecksum(json& doc, bool found, std::string& why)
{
    if (!doc.is_object() || !doc.contains("checksum"))
        return true;
    if (!found) {
        why =
            "its 'checksum' is not first, where it is written: the file was rewritten (then remove the "
            "'checksum' field)";
        return false;
    }
    // The readers refuse keys they do not know, and this one is not on their lists.
    doc.erase("checksum");
    return true;
}
