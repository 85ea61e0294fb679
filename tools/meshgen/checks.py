"""The rules every context mesh must keep, checked on the generator's own output."""
import math

from mesh import area, cross, sub

COINCIDE = 1e-6

# Bounds rounded outward to four decimals, and how many base vertices each mesh shares.
# The counts are whatever the meshes have: the generator writes them with the tables.
RULES = {
    'glass': dict(coincide=18, bounds=[(-0.5193, 0.5193), (-0.4463, 0.4463), (-0.3124, 0.3124)]),
    'face_front': dict(coincide=0, bounds=[(-0.5193, 0.0688), (-0.1167, 0.4219), (0.0362, 0.2624)]),
    'face_back': dict(coincide=0, bounds=[(-0.5193, 0.0688), (-0.1167, 0.4219), (0.0362, 0.2626)]),
    'inhull': dict(coincide=12, bounds=[(-0.5193, 0.5118), (-0.4463, 0.3508), (-0.1066, 0.3124)]),
    'outhull': dict(coincide=14, bounds=[(-0.5193, 0.5118), (-0.4463, 0.3508), (-0.2005, 0.3124)]),
}


def floor4(v):
    return math.floor(v * 1e4 + 1e-9) / 1e4


def ceil4(v):
    return math.ceil(v * 1e4 - 1e-9) / 1e4


def bounds(mesh):
    return [(floor4(min(p[k] for p in mesh.verts)), ceil4(max(p[k] for p in mesh.verts))) for k in range(3)]


def coincident_base(mesh, base):
    return sorted(
        i for i, b in enumerate(base) if any(max(abs(b[k] - p[k]) for k in range(3)) <= COINCIDE for p in mesh.verts)
    )


def winding_faults(mesh):
    uses = {}
    for f in mesh.faces:
        for k in range(3):
            a, b = f[k], f[(k + 1) % 3]
            uses.setdefault((min(a, b), max(a, b)), []).append(a < b)
    return sum(1 for dirs in uses.values() if len(dirs) > 2 or (len(dirs) == 2 and dirs[0] == dirs[1]))


def problems(mesh, want, base):
    out = []
    used = set()
    for f in mesh.faces:
        if len(set(f)) != 3 or not all(0 <= i < len(mesh.verts) for i in f):
            out.append('bad face %r' % (f,))
        used |= set(f)
        if area(mesh, f) < 1e-9:
            out.append('degenerate %r' % (f,))
    if len(used) != len(mesh.verts):
        out.append('unused vertices %d' % (len(mesh.verts) - len(used)))
    got = bounds(mesh)
    for k, axis in enumerate('xyz'):
        if any(abs(got[k][s] - want['bounds'][k][s]) > 1e-9 for s in (0, 1)):
            out.append('bounds %s %r want %r' % (axis, got[k], want['bounds'][k]))
    faults = winding_faults(mesh)
    if faults:
        out.append('winding faults %d' % faults)
    if mesh.name.startswith('face') and max(p[0] for p in mesh.verts) > 0.0688:
        out.append('reaches past x = 0.0688')
    hits = coincident_base(mesh, base)
    if len(hits) != want['coincide']:
        out.append('coincide %d want %d: %r' % (len(hits), want['coincide'], hits))
    return out


def planes_of(shell):
    planes = []
    for f in shell.faces:
        a, b, c = (shell.verts[i] for i in f)
        n = cross(sub(b, a), sub(c, a))
        length = math.sqrt(sum(x * x for x in n))
        planes.append((a, tuple(x / length for x in n)))
    return planes


def depth_outside(p, planes):
    return max(sum(n[k] * (p[k] - a[k]) for k in range(3)) for a, n in planes)


def outside(points, shell, tolerance=1e-9):
    """Points farther than tolerance outside a closed convex shell wound outward."""
    planes = planes_of(shell)
    return [p for p in points if depth_outside(p, planes) > tolerance]
