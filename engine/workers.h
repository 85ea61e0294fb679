// A team of persistent threads, the calling thread being member 0, that runs one job on
// every member at once. Members wait for each other at barriers inside the job.
#pragma once

#include <atomic>

// Runs job(member, members) on each member of the team, the calling thread as member 0,
// and returns when every member has returned.
void runteam(void (*job)(int member, int members));

// Inside a job: returns once every member has called it as many times as the caller.
void teambarrier();

// Inside a job: waits until word holds value, in the team's way of waiting; publish
// stores a value and wakes whoever waits for it.
void awaitvalue(const std::atomic<unsigned>& word, unsigned value);
void publishvalue(std::atomic<unsigned>& word, unsigned value);

// Replaces the team by one of count members in all, the calling thread included, but
// never more than availablecpus().
void startworkers(int count);
int workercount();

// The processors this process may run on (its affinity), at least 1.
int availablecpus();
