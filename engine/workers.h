// A small pool of threads that runs one function over a range of indices. Used for
// evaluation, which draws no random numbers, so the split never changes a result.
#pragma once

// Runs fn(0) .. fn(count - 1), each exactly once, on the pool and the calling thread;
// returns when all are done. fn must only touch what its own index owns.
void runparallel(int count, void (*fn)(int));

// Replaces the pool by one of count threads in all, the calling thread included.
void startworkers(int count);
int workercount();
