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
// In an owned phase member m takes chunk m first, so that work which stays with one member
// from phase to phase finds its data in that member's cache; a member done with its own
// takes the next chunks not yet taken, so a member not scheduled still holds nobody up.
struct teamphase {
    int chunks;  // 0 to 65535; at most ownedchunks in an owned phase
    void (*run)(void* work, int chunk) noexcept;
    void* work;
    bool owned = false;
};
constexpr int ownedchunks = 16;

// Times of each phase, for a benchmark: summed over the runs while a team's probe is set.
constexpr int probedphases = 8;
struct teamprobe {
    std::atomic<std::int64_t> open[probedphases] = {};    // ns from a phase's opening to its last chunk's end
    std::atomic<std::int64_t> chunks[probedphases] = {};  // ns in its chunks, summed over the members
    std::int64_t runs = 0;
};

struct team {
    team() = default;
    team(const team&) = delete;
    team& operator=(const team&) = delete;
    ~team();

    std::vector<std::thread> threads;
    // The run's progress, epoch:24 | owned:1 | phase:7 | chunks:16 | next:16, so a member can
    // only claim chunks of the run and phase it saw; next marks the chunks taken in an owned phase.
    std::atomic<std::uint64_t> word{0};
    std::atomic<int> done{0};  // chunks of the open phase finished
    std::atomic<const teamphase*> phases{nullptr};
    std::atomic<int> phasecount{0};
    std::atomic<bool> stop{false};
    waitroom room;

    // While set, the caller runs every phase alone and the members stand by: an automatic
    // team times itself so against one thread. Only the caller reads or writes it.
    bool alone = false;
    // Set by a benchmark to time the phases; only the caller sets or clears it, between runs.
    teamprobe* probe = nullptr;
    std::int64_t opened = 0;  // while probing: when the open phase opened, in ns

    // For a team sized automatically: the reading of the processors last taken, and its trial.
    bool automatic = false;
    cpureading last;
    teamtrial trial;
};

// The team the programs use when they hold one run.
team& defaultteam();

// Runs every chunk of phases[0], then of phases[1], and so on (count at most 127), each exactly once, on the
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
