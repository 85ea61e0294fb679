// The overlay's two text columns: the key instructions on demand, and the options,
// fit panels and credits always.
#pragma once

#include "engine/run.h"

// The line buffer every formatted panel line passes through.
extern char buffer[256];

// The instruction list, top to bottom, as key 6 shows it.
constexpr int instructioncount = 28;
extern const char* const instructions[instructioncount];

void drawinstructions(const settingvalues& s);
void drawpanels(const run& r);
