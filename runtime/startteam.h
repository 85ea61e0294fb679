// Starting and keeping a team the way both programs do: a fixed size, or a size that
// follows the processors left free by other work. No result depends on a team's size, so
// it may change between any two generations.
#pragma once

#include "runtime/team.h"

// The size that asks for an automatic team.
constexpr int autoteam = 0;

// members = autoteam: as many members as the processors this process may run on, less the
// threads of other work ready to run now; otherwise that many, at most availablecpus().
// False when a fixed size's threads cannot be started (the team is then the caller alone);
// an automatic team goes on with what it could start.
bool startteam(team& crew, int members);

// Between generations: about twice a second, an automatic team is resized to the processors
// that stood idle or ran this process since the last time; a fixed team stays as it is.
void keepteam(team& crew);
