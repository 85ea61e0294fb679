// The lines glDrawText is asked to draw, recorded through the text observer, for the
// tests and benchmarks that check or replay the overlay's text.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct drawnline {
    int x, y;
    std::string text;
};

bool operator==(const drawnline& a, const drawnline& b);
std::ostream& operator<<(std::ostream& out, const drawnline& line);

// Empties the record and records every line drawn from now until stoprecording.
void startrecording();
void stoprecording();

// The lines drawn since startrecording, in order.
const std::vector<drawnline>& recorded();

// The lines draw asks for, recorded on their own.
template <typename Draw>
std::vector<drawnline> recordlines(Draw draw)
{
    startrecording();
    draw();
    stoprecording();
    return recorded();
}
