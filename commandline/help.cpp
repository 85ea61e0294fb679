// The option list laid out as GNU programs lay it out, which help2man reads back into a
// man page's option list.
#include "commandline/help.h"

#include <string>
#include <vector>

namespace {

constexpr std::size_t indent = 26;  // the column where descriptions start
constexpr std::size_t width = 80;

// "-h, --help", "    --windowed [WxH]": short name, long name, the value it takes.
std::string optionnames(const CLI::Option& option)
{
    const auto& shorts = option.get_snames();
    std::string names = shorts.empty() ? "    " : "-" + shorts.front() + ", ";
    names += "--" + option.get_lnames().front();
    const std::string& value = option.get_type_name();
    if (!value.empty())
        names += " " + value;
    return names;
}

// The description's lines, each at most width - indent long; a word longer than that
// stands alone on its line.
std::vector<std::string> wrap(const std::string& text)
{
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            lines.emplace_back();
            ++at;
            continue;
        }
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = text.find_first_of(" \n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(at, end - at);
        std::string& line = lines.back();
        if (!line.empty() && line.size() + 1 + word.size() > width - indent)
            lines.push_back(word);
        else
            line += (line.empty() ? "" : " ") + word;
        at = end;
    }
    return lines;
}

}  // namespace

void printoptions(std::FILE* out, const CLI::App& app)
{
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_lnames().empty())
            continue;  // a plain argument, which the usage line names
        const std::string names = optionnames(*option);
        const std::vector<std::string> lines = wrap(option->get_description());
        std::size_t first = 0;
        if (2 + names.size() + 2 <= indent)
            std::fprintf(out, "  %-*s%s\n", static_cast<int>(indent - 2), names.c_str(), lines[first++].c_str());
        else
            std::fprintf(out, "  %s\n", names.c_str());
        for (std::size_t i = first; i < lines.size(); ++i)
            std::fprintf(out, "%*s%s\n", static_cast<int>(indent), "", lines[i].c_str());
    }
}
