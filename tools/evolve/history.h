// The history CSV: one row for the generation the run started from, then one per
// generation kept: what the diagram plots (the record at rank 251), the best record's fit
// values, the population's mean, standard deviation and worst fitness, the records
// evaluated, and the genes' diversity. The same rows feed the plot and the report.
#pragma once

#include <cstdio>
#include <string>

#include "engine/run.h"
#include "formats/generationrow.h"
#include "formats/historyrows.h"

void writehistoryheader(std::FILE* file);
// A row with 17 significant digits, which read back exactly.
void writehistoryrow(std::FILE* file, const historyrow& row);
// The current row.
void writehistoryrow(std::FILE* file, const run& r);

// Reads a history's text: the header, then each row in order through take(row). False with
// why ("line N: ...") at the first line that is not a row of these columns.
template <typename Take>
bool readhistory(const std::string& text, Take take, std::string& why);

// One line of the text without its line end, as a row; false with why if it is not one.
bool parsehistoryrow(const std::string& line, historyrow& row, std::string& why);
// The header line the writer writes, without its line end.
std::string historyheader();

// Calls each(number, words) for every line of text from the first-th on (numbered from 1),
// without its line end (\n or \r\n), until each returns false; false then.
template <typename Each>
bool eachline(const std::string& text, long first, Each each)
{
    std::size_t at = 0;
    for (long line = 1; at < text.size(); ++line) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string words = text.substr(at, end - at);
        if (!words.empty() && words.back() == '\r')
            words.pop_back();
        at = end + 1;
        if (line >= first && !each(line, words))
            return false;
    }
    return true;
}

template <typename Take>
bool readhistory(const std::string& text, Take take, std::string& why)
{
    const bool read = eachline(text, 1, [&](long line, const std::string& words) {
        historyrow row;
        if (line == 1 ? words != historyheader() : !parsehistoryrow(words, row, why)) {
            why = "line " + std::to_string(line) + ": " + (line == 1 ? "not the header of a history" : why);
            return false;
        }
        if (line > 1)
            take(row);
        return true;
    });
    if (!read)
        return false;
    if (text.empty()) {
        why = "empty, not a history";
        return false;
    }
    return true;
}

// Copies the history at path to out (its header first, checked against header; what names
// the kind of file in why) and gives its last row in last. True with last empty, and
// nothing written, when path holds no file or an empty one; false when the header differs
// or no row follows it.
bool copyhistory(const std::string& path, const std::string& header, const char* what, std::FILE* out,
                 std::string& last, std::string& why);

// A loaded run's --history goes on in the file an earlier stretch of the run wrote: copies
// that file's rows to out (the header first) after checking that its last row is the
// loaded generation (or, with rows kept every N generations, the last one kept before it).
// continued is false, and nothing written, when path holds no file or an empty one.
bool continuehistory(const std::string& path, int loaded, int every, std::FILE* out, bool& continued, std::string& why);
