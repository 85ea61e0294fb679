// A run's history as rows of named columns, and the bounded series of them a run keeps:
// evenly spaced generations, fed once per generation and thinned by halving, so a long run
// never holds its history twice. The population file keeps the series, the plot draws it,
// the history CSV writes the rows and the report reads them.
#pragma once

#include <vector>

struct historyrow {
    int generation = 0;
    double ranked = 0, anglefit = 0, lengthfit = 0;        // the record at rank 251
    double best = 0, bestanglefit = 0, bestlengthfit = 0;  // the best record
    double mean = 0, sd = 0, worst = 0;                    // the population's fitness
    int evaluations = 0;                                   // records the generation evaluated
    // The mean distance of the records' 174 gene coordinates from their centroid (0 when
    // every record is the same).
    double diversity = 0;
};

// One column: its name in the header and the field it holds, whole or real.
struct historycolumn {
    const char* name;
    int historyrow::*whole;
    double historyrow::*real;
};
constexpr int historycolumncount = 12;
extern const historycolumn historycolumns[historycolumncount];

struct historyseries {
    int capacity = 2048;  // rows kept at most; an even number
    int stride = 1;       // generations between kept rows
    std::vector<historyrow> rows;
    historyrow last;  // the newest generation, drawn even when it falls between rows
    bool any = false;
    // Where the run began: the generation it started from and whether it randomized its
    // population first, which a resumed run's chart names as the unbroken run's does.
    // start is -1 where that is not known (a series kept before files said it).
    int start = -1;
    bool randomized = false;
};

// A series with room for capacity rows (even, at least 2), reserved at once.
historyseries makehistoryseries(int capacity);

// Adds the row of one generation; generations come in increasing order, evenly apart.
void addtoseries(historyseries& series, const historyrow& row);
// Whether addtoseries would keep the row of this generation (not only as the last).
bool seriestakes(const historyseries& series, int generation);
// The newest generation's row: added when the series is empty, else kept as the last.
void setlast(historyseries& series, const historyrow& row);

// The kept rows and then the last one when it falls between them, in order.
template <typename Each>
void eachrow(const historyseries& series, Each each)
{
    for (const historyrow& row : series.rows)
        each(row);
    if (series.any && series.last.generation > series.rows.back().generation)
        each(series.last);
}
