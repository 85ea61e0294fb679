// A team of persistent threads that runs work given as phases of chunks. Any member may
// take any chunk, so a member the system has not scheduled holds nobody up: the calling
// thread alone finishes a run if need be.
#pragma once

#include <atomic>

struct teamphase {
    int chunks;  // at most 65535
    void (*run)(int chunk);
};

// Runs every chunk of phases[0], then of phases[1], and so on, each exactly once, on the
// team and the calling thread; a phase starts once the one before is done. Returns
// when the last is done.
void runphases(const teamphase* phases, int count);

// Inside a chunk: waits until word holds value, in the team's way of waiting; publish
// stores a value and wakes whoever waits for it.
void awaitvalue(const std::atomic<unsigned>& word, unsigned value);
void publishvalue(std::atomic<unsigned>& word, unsigned value);

// Replaces the team by one of count members in all, the calling thread included, but
// never more than availablecpus().
void startworkers(int count);
int workercount();
