// The chart of the history ring: three curves over 256 entries, axes and labels.
#pragma once

#include "engine/run.h"

void drawdiagram(const run& r);
