// Migration on this island's population, before and after the exchange with other
// islands: which records leave and which they replace. The generation cycle itself is
// left as it is.
#pragma once

#include <cstdint>

#include "engine/run.h"
#include "tools/islands/policy.h"

// Whether migrants move before the next generation: after every migrateevery-th
// generation (never when it is 0), when there is another island to send them to.
bool migrationdue(const run& r, int islands, int migrateevery, int migrants);

// The number of the migration due now, the same on every island: it picks the random
// choices of the topology and the policy.
long long migrationround(const run& r, int migrateevery);

// Evaluates the children of the last generation and sorts, best first, so the records to
// send lead and the records to replace trail. The next generation then finds nothing to
// evaluate and its stable sort keeps this order: its results are unchanged.
void rankpopulation(run& r);

// Copies count records of the ranked population into leaving, as policy chooses them;
// random draws count different records for this island and migration.
void chooseemigrants(const run& r, migratepolicy policy, int count, std::uint32_t seed, int island, long long round,
                     chrome* leaving);

// Places the arrivals over the worst count records, evaluates them under this island's
// settings and sorts again.
void takemigrants(run& r, const chrome* arrivals, int count);
