// A key is a setting's name in the settings table that the summary reports it under; its
// value becomes the text the command line would take ("swap", "20", "0.25": a JSON
// number's shortest digits read back exactly) and goes through the option's declaration.
#include "tools/islands/islandsettings.h"

#include <nlohmann/json.hpp>
#include <set>

#include "formats/settingfields.h"
#include "storage/readfile.h"

using nlohmann::json;

namespace {

// A list of a few settings per island is far below this.
constexpr std::size_t settingsfilebound = 1u << 20;

std::string knownkeys()
{
    std::string keys;
    for (const settingfield& field : settingfields)
        if (field.reportname)
            keys += (keys.empty() ? "" : ", ") + std::string(field.reportname);
    return keys;
}

bool known(const std::string& key)
{
    for (const settingfield& field : settingfields)
        if (field.reportname && key == field.reportname)
            return true;
    return false;
}

// "angle_factor" is the command line's --angle-factor.
std::string optionof(const std::string& key)
{
    std::string option = "--" + key;
    for (char& c : option)
        c = c == '_' ? '-' : c;
    return option;
}

// One island's object as options; false with why.
bool islandoptions(const json& island, std::vector<std::string>& options, std::string& why)
{
    if (!island.is_object()) {
        why = "is not an object of settings";
        return false;
    }
    for (const auto& item : island.items()) {
        const json& value = item.value();
        if (!known(item.key())) {
            why = "'" + item.key() + "' is not a setting (" + knownkeys() + ")";
            return false;
        }
        if (!value.is_number() && !value.is_string()) {
            why = item.key() + ": " + value.dump() + " is not a number or a word";
            return false;
        }
        options.push_back(optionof(item.key()) + "=" + (value.is_string() ? value.get<std::string>() : value.dump()));
    }
    evolveoptions checked;
    return parsesettingoptions(options, checked, why);
}

bool parseislandsettings(const std::string& text, int count, std::vector<std::string>& islands, std::string& why)
{
    json doc;
    // A key given twice in one object would leave one of its values unread: refused, as the
    // other files' loaders refuse it. Each open object's keys so far, innermost last.
    std::vector<std::set<std::string>> keys;
    std::string twice;
    const json::parser_callback_t seen = [&keys, &twice](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start)
            keys.emplace_back();
        else if (event == json::parse_event_t::object_end)
            keys.pop_back();
        else if (event == json::parse_event_t::key && !keys.back().insert(parsed.get<std::string>()).second &&
                 twice.empty())
            twice = parsed.get<std::string>();
        return true;
    };
    try {
        doc = json::parse(text, seen);
    } catch (const json::parse_error& error) {
        // Without the library's "[json.exception.parse_error.101] " before the reason.
        const std::string reason = error.what();
        const std::size_t start = reason.find("] ");
        why = "not JSON (" + (start == std::string::npos ? reason : reason.substr(start + 2)) + ")";
        return false;
    }
    if (!twice.empty()) {
        why = "'" + twice + "' is given twice in one object";
        return false;
    }
    if (!doc.is_array()) {
        why = "not a list of one object of settings per island";
        return false;
    }
    if (static_cast<int>(doc.size()) != count) {
        why = "it holds the settings of " + std::to_string(doc.size()) + " island" + (doc.size() == 1 ? "" : "s") +
              ", the run has " + std::to_string(count);
        return false;
    }
    for (std::size_t i = 0; i < doc.size(); ++i) {
        std::vector<std::string> options;
        if (!islandoptions(doc[i], options, why)) {
            why = "island " + std::to_string(i) + ": " + why;
            return false;
        }
        islands.push_back(json(options).dump());
    }
    return true;
}

}  // namespace

bool readislandsettings(const std::string& path, int count, std::vector<std::string>& islands, std::string& why)
{
    islands.clear();
    std::string text;
    if (!readbounded(path, settingsfilebound, text, why))
        return false;
    if (!parseislandsettings(text, count, islands, why)) {
        islands.clear();
        why = "'" + path + "': " + why;
        return false;
    }
    return true;
}

evolveoptions withislandsettings(const evolveoptions& options, const std::string& island)
{
    evolveoptions mine = options;
    const std::vector<std::string> given = json::parse(island).get<std::vector<std::string>>();
    for (const std::string& option : given)
        if (option.rfind("--angle-factor=", 0) == 0 || option.rfind("--length-factor=", 0) == 0) {
            mine.anglefactor.reset();
            mine.lengthfactor.reset();
        }
    std::string unused;
    parsesettingoptions(given, mine, unused);
    return mine;
}
