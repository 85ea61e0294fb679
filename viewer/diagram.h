// The chart of the history ring: three curves over 256 entries, axes and labels.
#pragma once

void drawdiagram();
