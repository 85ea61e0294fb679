// The key table. Keys are matched by virtual-key code, so Shift and Caps Lock make no
// difference; keys held with Alt arrive as system keys and are no commands.
#include "viewer/keys.h"

#include "viewer/opengl.h"

#include "engine/dump.h"
#include "engine/generation.h"
#include "engine/population.h"
#include "geometry/settings.h"
#include "viewer/frame.h"
#include "viewer/glcontext.h"

namespace {

void toggle(bool& flag)
{
    flag = !flag;
}

void raisemutation()
{
    mutation += mutationstep;
    if (mutation > 100)
        mutation = 100;
}

void lowermutation()
{
    mutation -= mutationstep;
    if (mutation < 0)
        mutation = 0;
}

// The two weights move against each other; only factor_angle is tested against its bound.
void weighttolength()
{
    factor_angle -= factorstep;
    factor_length += factorstep;
    if (factor_angle <= 0.0) {
        factor_angle = 0.0;
        factor_length = 1.0;
    }
}

void weighttoangle()
{
    factor_angle += factorstep;
    factor_length -= factorstep;
    if (factor_angle >= 1.0) {
        factor_angle = 1.0;
        factor_length = 0.0;
    }
}

// From the start-up value 1, successive presses give points, fill, lines, points, ...
void nextpolygonmode()
{
    ++rendermode;
    setpolygonmode();
}

void keycommand(int code)
{
    switch (code) {
        case vk_escape: postquitmessage(0); break;
        case '0': toggle(cleanup); break;
        case '1': toggle(srcshape); break;
        case '2': toggle(trgshape); break;
        case '3': toggle(evoshape); break;
        case '4': toggle(hints); break;
        case '5': toggle(diagram); break;
        case '6': toggle(instruct); break;
        case '7': toggle(normalz); break;
        case '8': glEnable(GL_BLEND); break;
        case '9': glDisable(GL_BLEND); break;
        case 'A': roty += rotstep; break;
        case 'B':
            length += lengthstep;
            updatetext();
            break;
        case 'C': zoomfactor += zoomstep; break;
        case 'D': dumpdata(); break;
        case 'F': toggle(mutants); break;
        case 'G': toggle(cross); break;
        case 'H': weighttolength(); break;
        case 'I': nextpolygonmode(); break;
        case 'J': weighttoangle(); break;
        case 'K': setlights(true); break;
        case 'L': setlights(false); break;
        case 'N':
            length -= lengthstep;
            updatetext();
            break;
        case 'O': toggle(animation); break;
        case 'P': toggle(rotation); break;
        case 'Q': rotx += rotstep; break;
        case 'R': randgeneration(); break;
        case 'S': roty -= rotstep; break;
        case 'T': nextgeneration(); break;
        case 'U': lowermutation(); break;
        case 'V': zoomfactor -= zoomstep; break;
        case 'W': rotx -= rotstep; break;
        case 'X': rotz -= rotstep; break;
        case 'Y': raisemutation(); break;
        case 'Z': rotz += rotstep; break;
        default: break;
    }
}

}  // namespace

int WndProc(const windowmessage& message)
{
    switch (message.kind) {
        case messagekind::close: postquitmessage(0); return 0;
        case messagekind::keydown: keycommand(message.code); return 0;
        case messagekind::resize: followresize(); return 0;
        default: return defaultmessage(message);
    }
}
