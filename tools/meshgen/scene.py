"""The five context meshes, laid out and given their telling rows."""
import first
from glass import build_glass
from checks import RULES


def inner(name):
    return [(lo + 3e-5, hi - 3e-5) for lo, hi in RULES[name]['bounds']]


def build_scene(base):
    g = build_glass()
    first.snap(g, base, [25, 5, 3, 18, 14, 4, 17, 30, 19, 15, 16, 13, 32, 21, 22, 20, 26, 38])
    fb = first.face_back()
    first.fit(fb, inner('face_back'))
    last = fb.faces[-1]
    first.relabel(fb, {last[0]: 219, last[1]: 175, last[2]: 174})
    ff = first.face_front()
    first.fit(ff, inner('face_front'))
    ih = first.hull('inhull', (7, 13), (15, 16), -0.3)
    first.fit(ih, inner('inhull'))
    first.snap(ih, base, [14, 29, 0, 1, 2, 3, 7, 8, 24, 39, 45, 52])
    oh = first.hull('outhull', (7, 11), (26, 27), -0.6)
    first.fit(oh, inner('outhull'))
    moved = first.snap(oh, base, [4, 14, 28, 0, 1, 2, 3, 7, 8, 24, 39, 45, 52, 18])
    first.relabel(oh, {moved[4][0]: 182})
    return {'glass': g, 'face_front': ff, 'face_back': fb, 'inhull': ih, 'outhull': oh}
