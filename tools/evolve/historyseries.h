// The history as a bounded series of evenly spaced generations, fed once per generation
// and thinned by halving, so a long run never holds its history twice: what the plot
// draws, the population file keeps and the report reads.
#pragma once

#include <vector>

#include "tools/evolve/history.h"

struct historyseries {
    int capacity = 2048;  // rows kept at most; an even number
    int stride = 1;       // generations between kept rows
    std::vector<historyrow> rows;
    historyrow last;  // the newest generation, drawn even when it falls between rows
    bool any = false;
};

// A series with room for capacity rows (even, at least 2), reserved at once.
historyseries makehistoryseries(int capacity);

// Adds the row of one generation; generations come in increasing order, evenly apart.
void addtoseries(historyseries& series, const historyrow& row);
// Whether addtoseries would keep the row of generation, or thin the series for it: a
// caller that computes only those rows sets last itself before the series is read.
bool keepsrow(const historyseries& series, int generation);

// The kept rows and then the last one when it falls between them, in order.
template <typename Each>
void eachrow(const historyseries& series, Each each)
{
    for (const historyrow& row : series.rows)
        each(row);
    if (series.any && series.last.generation > series.rows.back().generation)
        each(series.last);
}
