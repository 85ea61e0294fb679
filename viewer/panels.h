// The overlay's two text columns: the key instructions on demand, and the options,
// fit panels and credits always.
#pragma once

// The line buffer every formatted panel line passes through.
extern char buffer[256];

void drawinstructions();
void drawpanels();
