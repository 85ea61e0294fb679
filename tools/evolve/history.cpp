// Rows are written as the generations run, because the engine's ring keeps only the
// last 256 of them.
#include "tools/evolve/history.h"

#include <charconv>
#include <fstream>
#include <cmath>
#include <cstdlib>

#include "formats/generationrow.h"

std::string historyheader()
{
    std::string header;
    // Header, writer and parser all walk historycolumns in the same order, so a change to that
    // table changes the file format and makes copyhistory refuse files with the earlier header.
    for (const historycolumn& column : historycolumns)
        header += (header.empty() ? "" : ",") + std::string(column.name);
    return header;
}

void writehistoryheader(std::FILE* file)
{
    std::fputs((historyheader() + "\n").c_str(), file);
}

void writehistoryrow(std::FILE* file, const historyrow& row)
{
    const char* separator = "";
    for (const historycolumn& column : historycolumns) {
        // Each column points to a member of the row: whole when it is an integer, otherwise real.
        if (column.whole)
            std::fprintf(file, "%s%d", separator, row.*column.whole);
        else
            std::fprintf(file, "%s%.17g", separator, row.*column.real);
        separator = ",";
    }
    std::fputc('\n', file);
}

void writehistoryrow(std::FILE* file, const run& r)
{
    writehistoryrow(file, currenthistoryrow(r));
}

// Numbers as the writer writes them: whole numbers in decimal, reals as C's strtod reads
// them (nan and inf included, which the writer writes for such values).
bool parsehistoryrow(const std::string& line, historyrow& row, std::string& why)
{
    std::size_t at = 0;
    for (const historycolumn& column : historycolumns) {
        // Without a further comma the field runs to the end of the line.
        const std::size_t comma = std::min(line.find(',', at), line.size());
        const std::string field = line.substr(at, comma - at);
        bool good = !field.empty();
        if (good && column.whole) {
            const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), row.*column.whole);
            good = error == std::errc() && stop == field.data() + field.size();
        } else if (good) {
            char* stop = nullptr;
            row.*column.real = std::strtod(field.c_str(), &stop);
            // strtod skips leading blanks and stops at the first character it cannot use, so both
            // ends are checked to refuse " 1" and "1x".
            good = *stop == '\0' && !std::isspace(static_cast<unsigned char>(field[0]));
        }
        // The line must end at the last column and nowhere else: too few fields end it early, and
        // too many leave a comma after the last. On failure row may already hold the earlier
        // fields.
        if (!good || (comma == line.size()) != (&column == &historycolumns[historycolumncount - 1])) {
            why = good ? "not " + std::to_string(historycolumncount) + " fields"
                       : "'" + field + "' is not a value of " + column.name;
            return false;
        }
        at = comma + 1;
    }
    return true;
}

bool copyhistory(const std::string& path, const std::string& header, const char* what, std::FILE* out,
                 std::string& last, std::string& why)
{
    last.clear();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (path == "-" || !in || !std::getline(in, line))
        return true;
    // The file is read in binary, so a carriage return can remain; removing it lets either line
    // ending match the header, and the copy gets plain newlines.
    const auto trimmed = [](std::string& text) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
    };
    trimmed(line);
    if (line != header) {
        why = "'" + path + "' is not " + what + " (its first line is not the header)";
        return false;
    }
    std::fputs((line + "\n").c_str(), out);
    while (std::getline(in, line)) {
        trimmed(line);
        std::fputs((line + "\n").c_str(), out);
        // Rows are copied without being parsed; continuehistory parses just this last one. A blank
        // final line leaves last empty and is refused below, as is a header alone, though by then
        // out already holds the copied lines.
        last = line;
    }
    if (last.empty()) {
        why = "'" + path + "' does not end with a row of a history";
        return false;
    }
    return true;
}

bool continuehistory(const std::string& path, int loaded, int every, std::FILE* out, bool& continued, std::string& why)
{
    continued = false;
    std::string last;
    if (!copyhistory(path, historyheader(), "a history", out, last, why))
        return false;
    if (last.empty())
        return true;
    historyrow row;
    std::string bad;
    if (!parsehistoryrow(last, row, bad)) {
        why = "'" + path + "' does not end with a row of a history";
        return false;
    }
    // With every at 10 and 1005 loaded, a last row of 1000 is accepted, 990 is refused because a
    // kept row is absent between them, and 1010 lies beyond the loaded run. With every at 1 the
    // two must be equal.
    if (row.generation > loaded || loaded - row.generation >= every) {
        why = "'" + path + "' ends at generation " + std::to_string(row.generation) +
              ", not at the loaded generation " + std::to_string(loaded);
        return false;
    }
    continued = true;
    return true;
}
