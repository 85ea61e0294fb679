// Interrupts that keep the work: the first SIGINT, SIGTERM or SIGHUP asks the run to stop
// after the generation it is in; a second one (or SIGQUIT) removes the temporaries and
// ends the program at once.
#pragma once

// Installs the handlers; called before any file is touched.
void catchinterrupts();

// The first signal caught, or 0.
int interruption();

// The exit status of a run stopped by signal: 128 + its number (130 for SIGINT).
int interruptedstatus(int signal);
