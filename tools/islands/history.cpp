// The rows are made by the history writer of a run without islands, into memory, so both
// kinds of run write the same columns in the same format.
#include "tools/islands/history.h"

#include "tools/evolve/history.h"
#include "tools/evolve/memorytext.h"

namespace {

// line with the field island put after its first field.
std::string withisland(const std::string& line, const std::string& island)
{
    // For island 3 the line "12,0.5" becomes "12,3,0.5". A line with no comma gets the number in
    // front, and a line end stays last because it is part of the tail.
    const std::size_t comma = line.find(',');
    const std::size_t at = comma == std::string::npos ? 0 : comma + 1;
    return line.substr(0, at) + island + "," + line.substr(at);
}

// line without its second field, the island's number, which goes to island.
std::string withoutisland(const std::string& line, std::string& island)
{
    const std::size_t first = line.find(',');
    const std::size_t second = first == std::string::npos ? std::string::npos : line.find(',', first + 1);
    // Fewer than two commas: the line goes back whole and island is left as the caller had it.
    // Going on would make second + 1 wrap round to 0.
    if (second == std::string::npos)
        return line;
    island = line.substr(first + 1, second - first - 1);
    return line.substr(0, first + 1) + line.substr(second + 1);
}

}  // namespace

std::string islandhistoryheader()
{
    return withisland(memorytext(writehistoryheader), "island");
}

// The row is stored without its island; writeislandrows adds the number from the text's place in
// its vector.
void addhistoryrow(std::string& rows, const historyrow& row)
{
    rows += memorytext([&row](std::FILE* file) { writehistoryrow(file, row); });
}

void writeislandrows(std::FILE* file, const std::vector<std::string>& rows)
{
    // next[i] is the offset of the first character of island i's text not yet written.
    std::vector<std::size_t> next(rows.size(), 0);
    // Each pass writes one line per island, so "1,a 2,b" and "1,c" on separate lines come out as
    // 1,0,a then 1,1,c then 2,0,b. An island whose text has run out is skipped, and a pass that
    // writes nothing ends the loop.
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

bool continueislandhistory(const std::string& path, int loaded, int every, int islands, std::FILE* out, bool& continued,
                           std::string& why)
{
    continued = false;
    std::string header = islandhistoryheader(), last;
    header.pop_back();  // the line end
    if (!copyhistory(path, header, "a history of islands", out, last, why))
        return false;
    // No last row means there is nothing to go on from: this succeeds, but continued stays false
    // so that the caller can tell.
    if (last.empty())
        return true;
    std::string island, bad;
    historyrow row;
    // With the island taken out, the row has the columns of a run without islands, which is what
    // the parser reads. The call also fills island for the check below.
    if (!parsehistoryrow(withoutisland(last, island), row, bad)) {
        why = "'" + path + "' does not end with a row of a history";
        return false;
    }
    // With 100 loaded and a row every 10, a last row from 91 to 100 fits; 90 would leave a row out
    // and 101 lies past the loaded state. Islands are written in rising order, so a complete round
    // of 4 ends with island 3.
    if (row.generation > loaded || loaded - row.generation >= every || island != std::to_string(islands - 1)) {
        why = "'" + path + "' ends at generation " + std::to_string(row.generation) + " of island " + island +
              ", not at the loaded generation " + std::to_string(loaded) + " of island " + std::to_string(islands - 1);
        return false;
    }
    continued = true;
    return true;
}
