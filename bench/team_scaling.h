// Generations per second of the threaded generation against one thread, measured side
// by side: all cores, two cores, and a machine whose other cores are busy.
#pragma once

// Prints the table to standard output; rounds interleave every case, and each figure is
// the median of its rounds.
void printteamscaling(int rounds, int generations);
