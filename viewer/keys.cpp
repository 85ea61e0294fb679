// The key table. Keys are matched by virtual-key code, so Shift and Caps Lock make no
// difference; keys held with Alt arrive as system keys and are no commands.
#include "viewer/keys.h"

#include "viewer/opengl.h"

#include "engine/dump.h"
#include "engine/population.h"
#include "geometry/settings.h"
#include "viewer/frame.h"
#include "viewer/glcontext.h"

namespace {

void toggle(bool& flag)
{
    flag = !flag;
}

void raisemutation(settingvalues& s)
{
    s.mutation += mutationstep;
    if (s.mutation > 100)
        s.mutation = 100;
}

void lowermutation(settingvalues& s)
{
    s.mutation -= mutationstep;
    if (s.mutation < 0)
        s.mutation = 0;
}

// The two weights move against each other; only factor_angle is tested against its bound.
void weighttolength(settingvalues& s)
{
    s.factor_angle -= factorstep;
    s.factor_length += factorstep;
    if (s.factor_angle <= 0.0) {
        s.factor_angle = 0.0;
        s.factor_length = 1.0;
    }
}

void weighttoangle(settingvalues& s)
{
    s.factor_angle += factorstep;
    s.factor_length -= factorstep;
    if (s.factor_angle >= 1.0) {
        s.factor_angle = 1.0;
        s.factor_length = 0.0;
    }
}

// From the start-up value 1, successive presses give points, fill, lines, points, ...
void nextpolygonmode(int& rendermode)
{
    ++rendermode;
    setpolygonmode(rendermode);
}

// A population randomized before the series' first generation makes a run randomized
// first, as formwright-evolve --randomize names it.
void randomize(run& r, historyseries* series)
{
    randgeneration(r);
    if (series && !series->any && r.iterations == series->start)
        series->randomized = true;
}

void keycommand(run& r, int code, historyseries* series)
{
    settingvalues& s = r.settings;
    switch (code) {
        case vk_escape: postquitmessage(0); break;
        case '0': toggle(s.cleanup); break;
        case '1': toggle(s.srcshape); break;
        case '2': toggle(s.trgshape); break;
        case '3': toggle(s.evoshape); break;
        case '4': toggle(s.hints); break;
        case '5': toggle(s.diagram); break;
        case '6': toggle(s.instruct); break;
        case '7': toggle(s.normalz); break;
        case '8': glEnable(GL_BLEND); break;
        case '9': glDisable(GL_BLEND); break;
        case 'A': s.roty += rotstep; break;
        case 'B':
            s.length += lengthstep;
            updatetext();
            break;
        case 'C': s.zoomfactor += zoomstep; break;
        case 'D': dumpdata(r); break;
        case 'F': toggle(s.mutants); break;
        case 'G': toggle(s.cross); break;
        case 'H': weighttolength(s); break;
        case 'I': nextpolygonmode(s.rendermode); break;
        case 'J': weighttoangle(s); break;
        case 'K': setlights(s, true); break;
        case 'L': setlights(s, false); break;
        case 'N':
            s.length -= lengthstep;
            updatetext();
            break;
        case 'O': toggle(s.animation); break;
        case 'P': toggle(s.rotation); break;
        case 'Q': s.rotx += rotstep; break;
        case 'R': randomize(r, series); break;
        case 'S': s.roty -= rotstep; break;
        case 'T': breed(r, series); break;
        case 'U': lowermutation(s); break;
        case 'V': s.zoomfactor -= zoomstep; break;
        case 'W': s.rotx -= rotstep; break;
        case 'X': s.rotz -= rotstep; break;
        case 'Y': raisemutation(s); break;
        case 'Z': s.rotz += rotstep; break;
        default: break;
    }
}

}  // namespace

int WndProc(run& r, const windowmessage& message, historyseries* series)
{
    switch (message.kind) {
        case messagekind::close: postquitmessage(0); return 0;
        case messagekind::keydown: keycommand(r, message.code, series); return 0;
        case messagekind::resize: followresize(); return 0;
        default: return defaultmessage(message);
    }
}
