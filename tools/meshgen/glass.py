"""The glass: a jar with a flat floor and a domed top, drawn tight over the surface's side.

The jar is sampled in rings of rounded-square sections; on the surface's side (+x, +y)
it is narrower than the surface, so the glass is the convex hull of the jar's points and
the base shape: it wraps the surface's outermost vertices like a skin and keeps its round
form everywhere else. The hull is stored in panes, one copy of a pane's corners each."""
import math

from hull3d import convex_hull
from mesh import Mesh, relabel

FAR_X = 0.51929  # the jar's half width on its open side, the surface's largest x mirrored
FRONT_Y = 0.44629  # its half depth towards the viewer
BACK_Y = 0.44  # and behind
NEAR_X = 0.33  # half width on the surface's side, where the wrap takes over
TOP_Z = 0.31238
FLOOR_Z = -0.312328964471817 + 0.003  # a little above the floor the surface stands on
DISH = 3e-5  # the floor sags this much at its centre, so no four points are coplanar
BULGE = 1e-4  # and the wall bows out this much at mid height
DOME_EXP = 2.0
TOP_POINT = (-0.0234436951577663, 0.2645594477653503, 0.264340877532959)
# (kind, position, points): dome rings by height fraction from the wall top to the apex,
# wall rings by fraction from the floor to the wall top.
# The lower rings have points at the four poles, where the hulls touch the glass.
RINGS = [
    ('dome', 0.95, 6),
    ('dome', 0.8, 8),
    ('dome', 0.6, 12),
    ('dome', 0.35, 12),
    ('dome', 0.0, 16),
    ('wall', 0.5, 16),
    ('wall', 0.0, 16),
]
PANES = 9
GLASS_VERTICES = 196


def squircle(theta):
    """Unit rounded square |x|^4 + |y|^4 = 1 at polar parameter theta."""
    c, s = math.cos(theta), math.sin(theta)
    return math.copysign(math.sqrt(abs(c)), c), math.copysign(math.sqrt(abs(s)), s)


def half_extents(x, y):
    return (NEAR_X if x > 0 else FAR_X), (BACK_Y if y > 0 else FRONT_Y)


def wall_top():
    """Height where the dome starts, chosen so the dome passes through TOP_POINT."""
    hx, hy = half_extents(TOP_POINT[0], TOP_POINT[1])
    s = ((TOP_POINT[0] / hx) ** 4 + (TOP_POINT[1] / hy) ** 4) ** 0.25
    t = (1 - s**DOME_EXP) ** (1 / DOME_EXP)
    return (TOP_POINT[2] - t * TOP_Z) / (1 - t)


def jar_points():
    z_wall = wall_top()
    pts = []
    for kind, pos, count in RINGS:
        if kind == 'dome':
            z = z_wall + pos * (TOP_Z - z_wall)
            scale = (1 - pos**DOME_EXP) ** (1 / DOME_EXP)
        else:
            z = FLOOR_Z + pos * (z_wall - FLOOR_Z)
            scale = 1 - BULGE * 4 * (pos - 0.5) ** 2
        for k in range(count):
            x, y = squircle(2 * math.pi * k / count)
            hx, hy = half_extents(x, y)
            pts.append((hx * scale * x, hy * scale * y, z))
    pts.append((0.0, 0.0, TOP_Z))
    pts.append((0.0, 0.0, FLOOR_Z - DISH))
    pts.append(TOP_POINT)
    return pts


def pane_of(points, face, panes):
    cx = sum(points[i][0] for i in face)
    cy = sum(points[i][1] for i in face)
    angle = (math.atan2(cy, cx) - math.atan2(TOP_POINT[1], TOP_POINT[0])) % (2 * math.pi)
    return int(angle / (2 * math.pi) * panes) % panes


def build_glass(base):
    points = jar_points() + list(base)
    faces = convex_hull(points)
    panes = [[f for f in faces if pane_of(points, f, PANES) == p] for p in range(PANES)]
    balance_panes(points, panes)
    mesh = Mesh('glass')
    for pane in panes:
        local = {}
        for f in pane:
            for i in f:
                if i not in local:
                    local[i] = mesh.add(points[i])
            mesh.faces.append(tuple(local[i] for i in f))
    top = next(v for v, p in enumerate(mesh.verts) if p == TOP_POINT)
    first = next(f for f in mesh.faces if top in f)
    k = first.index(top)
    a, c = first[(k - 1) % 3], first[(k + 1) % 3]
    mesh.faces.remove(first)
    mesh.faces.insert(0, (a, top, c))
    relabel(mesh, {a: 1, top: 0, c: 2})
    return mesh


def records(panes):
    return sum(len({i for f in pane for i in f}) for pane in panes)


def balance_panes(points, panes):
    """Moves faces across pane borders until the panes hold GLASS_VERTICES corners in all."""
    while records(panes) != GLASS_VERTICES:
        need = GLASS_VERTICES - records(panes)
        best = None
        for p, pane in enumerate(panes):
            for f in pane:
                for q in (p - 1, p + 1):
                    q %= len(panes)
                    shared = {i for g in panes[q] for i in g}
                    if not any(i in shared for i in f):
                        continue
                    trial = [list(x) for x in panes]
                    trial[p].remove(f)
                    trial[q].append(f)
                    gain = records(trial) - records(panes)
                    if gain != 0 and abs(need - gain) < abs(need) and all(trial):
                        key = (abs(need - gain), p, sorted(f), q)
                        if best is None or key < best[0]:
                            best = (key, p, f, q)
        if best is None:
            raise RuntimeError('glass panes cannot reach %d corners' % GLASS_VERTICES)
        _, p, f, q = best
        panes[p].remove(f)
        panes[q].append(f)
