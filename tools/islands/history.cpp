// The rows are made by the history writer of a run without islands, into memory, so both
// kinds of run write the same columns in the same format.
#include "tools/islands/history.h"

#include "tools/evolve/history.h"
#include "tools/evolve/memorytext.h"

namespace {

// line with the field island put after its first field.
std::string withisland(const std::string& line, const std::string& island)
{
    const std::size_t comma = line.find(',');
    const std::size_t at = comma == std::string::npos ? 0 : comma + 1;
    return line.substr(0, at) + island + "," + line.substr(at);
}

}  // namespace

std::string islandhistoryheader()
{
    return withisland(memorytext(writehistoryheader), "island");
}

void addhistoryrow(std::string& rows, const run& r)
{
    rows += memorytext([&r](std::FILE* file) { writehistoryrow(file, r); });
}

void writeislandrows(std::FILE* file, const std::vector<std::string>& rows)
{
    std::vector<std::size_t> next(rows.size(), 0);
    for (bool more = true; more;) {
        more = false;
        for (std::size_t island = 0; island < rows.size(); ++island) {
            const std::string& text = rows[island];
            if (next[island] >= text.size())
                continue;
            const std::size_t end = text.find('\n', next[island]);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
            const std::string line = text.substr(next[island], stop - next[island]);
            std::fputs(withisland(line, std::to_string(island)).c_str(), file);
            next[island] = stop;
            more = true;
        }
    }
}
