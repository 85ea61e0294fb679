// A team of persistent threads that runs work given as phases of chunks. Any member may
// take any chunk, so a member the system has not scheduled holds nobody up: the calling
// thread alone finishes a run if need be. A team is an object that owns its threads;
// several may live at once, each used by one caller at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "runtime/cpus.h"
#include "runtime/teamtrial.h"
#include "runtime/wait.h"

// One phase: chunks calls of run(work, chunk), chunk 0 .. chunks - 1, in any order and on
// any member. A chunk may wait for an earlier chunk of its phase (awaitvalue), never a later one.
struct teamphase {
    int chunks;  // 0 to 65535
    void (*run)(void* work, int chunk) noexcept;
    void* work;
};

struct team {
    team() = default;
    team(const team&) = delete;
    team& operator=(const team&) = delete;
    ~team();

    std::vector<std::thread> threads;
    // The run's progress, epoch:24 | phase:8 | chunks:16 | next:16, so a member can only
    // claim chunks of the run and phase it saw.
    std::atomic<std::uint64_t> word{0};
    std::atomic<int> done{0};  // chunks of the open phase finished
    std::atomic<const teamphase*> phases{nullptr};
    std::atomic<int> phasecount{0};
    std::atomic<bool> stop{false};
    waitroom room;

    // While set, the caller runs every phase alone and the members stand by: an automatic
    // team times itself so against one thread. Only the caller reads or writes it.
    bool alone = false;

    // For a team sized automatically: the reading of the processors last taken, and its trial.
    bool automatic = false;
    cpureading last;
    teamtrial trial;
};

// The team the programs use when they hold one run.
team& defaultteam();

// Runs every chunk of phases[0], then of phases[1], and so on, each exactly once, on the
// team and the calling thread; a phase starts once the one before is done, phases of no
// chunks are passed over. Returns when the last is done.
void runphases(team& crew, const teamphase* phases, int count);

// Inside a chunk: waits until word holds value, in the team's way of waiting; publish
// stores a value and wakes whoever waits for it.
void awaitvalue(team& crew, const std::atomic<unsigned>& word, unsigned value);
void publishvalue(team& crew, std::atomic<unsigned>& word, unsigned value);

// Replaces the team's threads so that it has count members in all, the calling thread
// included, but never more than availablecpus(); count below 1 means 1. Clears alone.
void resizeteam(team& crew, int count);
// The members that run the phases: 1 while the caller runs them alone.
int teamsize(const team& crew);
