// Starting and keeping a team the way both programs do: a fixed size, or a size that
// follows the processors left free by other work and never runs slower than one thread.
// No result depends on a team's size, so it may change between any two generations.
#pragma once

#include "runtime/team.h"

// The size that asks for an automatic team.
constexpr int autoteam = 0;

// members = autoteam: the caller alone at first, sized soon after from the processors this
// process may run on that stood idle or ran it (teamtrial.h); otherwise that many, at most
// availablecpus(). False when a fixed size's threads cannot be started (the team is then
// the caller alone); an automatic team goes on with what it could start.
bool startteam(team& crew, int members);

// Between generations, the clock read each time: an automatic team takes a reading of the
// processors about twice a second and times itself against the caller alone now and then,
// resizing when either says so; a fixed team stays as it is.
void keepteam(team& crew);
