// The islands' communication on MPI: one island per rank, ranks joined in a ring. Any
// failure of a call (a rank gone, a connection lost) ends the run on every rank with one
// line naming what was under way and exit status 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/population.h"
#include "tools/islands/summary.h"

// Joins the run's ranks; the engine's threads never call MPI, only this one.
void joinislands();
int islandnumber();
int islandcount();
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

// Sends copies of the best count records to the next island and receives as many from
// the previous one into arrivals.
void exchangemigrants(int count, chrome* arrivals);

// Island 0 receives every island's text, in island order; the others get nothing back.
std::vector<std::string> gathertext(const std::string& mine);

// Island 0 gives island i texts[i]; every island returns its own.
std::string scattertext(const std::vector<std::string>& texts);

std::vector<islandresult> shareresults(const islandresult& mine);

// The whole population of island from replaces island 0's.
void sendpopulation(int from);
