// How an automatic team chooses its size between generations: from the processors left free
// for this process, and by timing itself against the caller alone, so that it never runs
// slower than one thread. Apart from the clock and the readings, so that it can be tested.
#pragma once

#include <functional>

// What the team is to be after a step: members in all, and whether the caller runs the
// phases alone while the members stand by.
struct teamchoice {
    int members = 1;
    bool alone = false;
};

// Generations are timed in blocks, the team's and the caller's alone in turn; the team is
// kept when the median of its blocks beats the median of the caller's by a margin.
constexpr int trialblocks = 6;
constexpr double trialblocktime = 0.003;   // seconds, at least, of each block
constexpr double trialmargin = 0.92;       // a team must take less than this of one thread's time
constexpr double firstreading = 0.05;      // seconds from the start to the first reading
constexpr double readinginterval = 0.5;    // seconds between readings
constexpr double trialinterval = 2.0;      // seconds between trials of a settled size
constexpr int confirmationsbeforetop = 3;  // then a trial starts from the free processors again

struct teamtrial {
    int members = 1;          // the size settled on, or under trial
    int block = -1;           // -1: settled; 0 to trialblocks - 1: timing, odd blocks alone
    int generations = -1;     // timed in the block so far; -1 while its first, a warm-up, runs
    double blockstart = 0.0;  // wall time at which the block's timed generations began
    double onteam[trialblocks / 2] = {}, alone[trialblocks / 2] = {};  // seconds per generation
    double nextreading = 0.0, nexttrial = 0.0;
    int reading = 0;        // the free processors the last trial from the top started with
    int confirmations = 0;  // trials of the settled size since then
};

// A team of one at wall time now; the first reading comes soon after.
void starttrial(teamtrial& t, double now);

// After each generation, at wall time now: free() gives the processors free for this
// process since it was last called, at most those it may use (0 when unknown), and is
// called only when a reading is due. A reading below the team's size shrinks it at once;
// every trialinterval the settled size is tried again, or, when the reading has grown since
// the last trial from the top or after a few such confirmations, the reading's size. Every
// size above one is timed before it is kept, and halved while it does not pay.
teamchoice steptrial(teamtrial& t, double now, const std::function<int()>& free);
