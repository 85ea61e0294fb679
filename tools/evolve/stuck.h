// A run that cannot move: said once on stderr before it starts, with what would move it.
#pragma once

#include "tools/evolve/options.h"

// True when every individual starts at zero and no operator asked for can leave it: the
// crossovers mix zeros, and the simple mutation scales its step by a length fit of zero.
bool cannotmove(const evolveoptions& options);

void warnifstuck(const evolveoptions& options);
