// Where a threaded generation's time goes: per phase, the time from its opening to its
// last chunk's end, and the time its chunks took summed over the members.
#pragma once

// Prints, for 1, 2, 8 and all threads, the times per generation of every phase (medians of the
// rounds, teams measured in turn) and the generations per second beside them.
void printphasetimes(int rounds, int generations);
