// The desktop rectangle the window covers, read once at start-up. Its right and bottom
// values are the window's width and height.
#pragma once

struct screenrect {
    int left, top, right, bottom;
};

extern screenrect screen;
