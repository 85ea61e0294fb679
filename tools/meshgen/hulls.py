"""The two hulls: open frames of bands that hold the surface at its petal tips and brace
themselves against the glass at its left wall, its front wall and its top.

The inner hull is a ring that starts at the tip of the first petal, is fastened to the
tips of the other three, sweeps round the front, the left and the back of the jar and
ends under the dial, with an arch from its front left over the top down to the first
petal. The outer hull is a lower girdle from the outer petal edges round the front, the
left and the back to the rear edge of the first petal, and a thin arch from the front
wall over the top. All bands are thin, so the surface shows between them from any side."""
from mesh import Mesh
from pins import pin, reach
from ribbon import build_ribbon

WALL_X = -0.51922  # just inside the glass's left and front walls and its top
WALL_Y = -0.44622
TOP_Z = 0.31232
REAR_Y = 0.35078

INNER_RING = [
    dict(section=(54, 0, 24), cols=3),
    dict(section=(52, 7, 8), cols=4),
    dict(section=(45, 3, 18), cols=3),
    dict(section=(39, 14, 15), cols=4),
    dict(at=(0.36, -0.24, 0.04), cols=3),
    dict(at=(0.13, -0.39, 0.0), cols=3),
    dict(at=(-0.06, -0.425, -0.01), cols=3),
    dict(at=(-0.37, -0.31, -0.05), cols=3),
    dict(at=(-0.506, 0.0, -0.07), cols=3),
    dict(at=(-0.35, 0.26, -0.09), cols=3),
    dict(at=(-0.05, 0.33, 0.05), cols=2),
    dict(at=(0.06, 0.29, 0.17)),
]
INNER_ARCH = [
    dict(at=(-0.36, -0.27, 0.0), cols=4),
    dict(at=(-0.24, -0.19, 0.23), cols=4),
    dict(at=(0.0, 0.0, 0.293), cols=3),
    dict(at=(0.11, -0.005, 0.266)),
]
OUTER_GIRDLE = [
    dict(section=(45, 4, 39), cols=3, start_taper=(18, 3)),
    dict(section=(14, 15, 37), cols=5),
    dict(at=(0.34, -0.25, -0.09), cols=4),
    dict(at=(0.12, -0.40, -0.14), cols=4),
    dict(at=(-0.08, -0.43, -0.15), cols=5),
    dict(at=(-0.38, -0.32, -0.18), cols=4),
    dict(at=(-0.51, 0.0, -0.17), cols=4),
    dict(at=(-0.37, 0.27, -0.19), cols=5),
    dict(at=(-0.05, 0.34, -0.16), cols=5),
    dict(section=(57, 29, 48), cols=3),
    dict(section=(50, 2, 56), end_taper='round'),
]
OUTER_ARCH = [
    dict(at=(-0.04, -0.425, -0.08), cols=4),
    dict(at=(-0.04, -0.36, 0.17), cols=4),
    dict(at=(-0.03, -0.18, 0.28), cols=4),
    dict(at=(0.0, 0.0, 0.302), cols=6),
    dict(at=(0.02, 0.16, 0.275), cols=6),
    dict(at=(0.05, 0.24, 0.235)),
]


def resolve(ctrls, base):
    out = []
    for c in ctrls:
        c = dict(c)
        for key in ('section', 'start_taper', 'end_taper'):
            if key in c and c[key] != 'round':
                c[key] = [base[i] for i in c[key]]
        out.append(c)
    return out


def build_inhull(base):
    mesh = Mesh('inhull')
    build_ribbon(mesh, resolve(INNER_RING, base), 3, 0.035, 0.006)
    build_ribbon(mesh, resolve(INNER_ARCH, base), 4, 0.05, 0.008)
    brace(mesh, base, low=-0.10655)
    return mesh


def build_outhull(base):
    mesh = Mesh('outhull')
    build_ribbon(mesh, resolve(OUTER_GIRDLE, base), 3, 0.035, 0.006)
    build_ribbon(mesh, resolve(OUTER_ARCH, base), 2, 0.03, 0.0)
    brace(mesh, base, low=-0.20045)
    return mesh


def brace(mesh, base, low):
    """Touches the glass at its left wall, front wall and top, and sets the lowest and the
    rearmost reach; the fastened base vertices stay where they are."""
    keep = set(base)
    reach(mesh, 2, -1, low, keep)
    reach(mesh, 1, 1, REAR_Y, keep)
    left = min(mesh.verts, key=lambda p: p[0])
    pin(mesh, 0, -1, (WALL_X, 0.0, left[2]), keep, reach_=0.06)
    front = min(mesh.verts, key=lambda p: p[1])
    pin(mesh, 1, -1, (0.0, WALL_Y, front[2]), keep, reach_=0.06)
    pin(mesh, 2, 1, (0.0, 0.0, TOP_Z), keep, reach_=0.03)
