// Records what glDrawText is asked to draw, through the viewer's text observer.
#include "tests/drawntext.h"

#include "viewer/text.h"

namespace {

// record has no argument for a destination, so the lines go into this one shared list.
std::vector<drawnline> lines;

void record(int x, int y, const char* text)
{
    // The text is copied into the line, so it outlasts the caller's buffer.
    lines.push_back({x, y, text});
}

}  // namespace

bool operator==(const drawnline& a, const drawnline& b)
{
    return a.x == b.x && a.y == b.y && a.text == b.text;
}

std::ostream& operator<<(std::ostream& out, const drawnline& line)
{
    return out << "(" << line.x << ", " << line.y << ", \"" << line.text << "\")";
}

void startrecording()
{
    lines.clear();
    g_TextObserver = record;
}

void stoprecording()
{
    g_TextObserver = nullptr;
}

const std::vector<drawnline>& recorded()
{
    // The next startrecording empties what this reference shows.
    return lines;
}
