"""The five context meshes, laid out and given their telling rows."""
import first
from checks import RULES
from glass import build_glass
from hulls import build_inhull, build_outhull
from mesh import relabel


def inner(name):
    return [(lo + 3e-5, hi - 3e-5) for lo, hi in RULES[name]['bounds']]


def build_scene(base):
    fb = first.face_back()
    first.fit(fb, inner('face_back'))
    last = fb.faces[-1]
    first.relabel(fb, {last[0]: 219, last[1]: 175, last[2]: 174})
    ff = first.face_front()
    first.fit(ff, inner('face_front'))
    oh = build_outhull(base)
    relabel(oh, {oh.verts.index(base[4]): 182})
    return {'glass': build_glass(base), 'face_front': ff, 'face_back': fb,
            'inhull': build_inhull(base), 'outhull': oh}
