// A team sized to the processors free for it, and resized as other work comes and goes.
// No result depends on the team's size, so it may change between any two generations.
#pragma once

// Starts a team of the processors this process may run on less the threads of other
// work ready to run now.
void startautoteam();

// Between generations: about twice a second, resizes the team to the processors that
// stood idle or ran this process since the last time.
void keepautoteam();
