// The islands' communication on MPI: one island per rank. Any failure of a call (a rank
// gone, a connection lost) ends the run with one line naming what was under way and exit
// status 1, and so does a wait on another island longer than the islands' timeout: a
// host that vanishes without closing its connections fails no call, it falls silent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/population.h"
#include "tools/islands/summary.h"

// Joins the run's ranks; the engine's threads never call MPI, only this one. No wait on
// another island lasts longer than timeout seconds.
void joinislands(double timeout);
int islandnumber();
int islandcount();
// What this island still writes alone before it ends on a silent island; called once.
void onsilence(void (*lastwords)(void* context, const islandsilence& silence), void* context);

// Leaves the run; every rank must call it.
void leaveislands();

// True on every rank when ok is true on every rank.
bool allagree(bool ok);
std::uint32_t sharedseed(std::uint32_t seed);
// The highest of value over every rank, on every rank.
int highest(int value);

// The signal any island was interrupted by, or 0, on every rank; once it is not 0 every
// island stops, and waiting for the others is no longer a sign that one has gone.
int agreedinterruption();

// Sends the count records of leaving to each of destinations and receives count records
// from each of sources into arrivals, one block after another in the order of sources.
void exchangerecords(const std::vector<int>& destinations, const std::vector<int>& sources, const chrome* leaving,
                     int count, chrome* arrivals);

// Island 0 receives every island's text, in island order; the others get nothing back.
std::vector<std::string> gathertext(const std::string& mine);

// Island 0 gives island i texts[i]; every island returns its own.
std::string scattertext(const std::vector<std::string>& texts);

std::vector<islandresult> shareresults(const islandresult& mine);
