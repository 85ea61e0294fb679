"""The face: a dial lying on the open side of the jar, its narrow end resting on the glass.

The face back is the dial plate, a shallow oval dish with a raised lip round its edge;
the face front is what stands on the plate: a bezel ring, an inner ring and one hand
that points at the place where the dial touches the glass."""
import math

from mesh import Mesh, add_grid, relabel
from pins import pin, reach

CENTRE = (-0.2252, 0.1526, 0.108)
HALF_LONG, HALF_SHORT = 0.353, 0.185
TURN = math.radians(40.6)  # the long axis runs from the front left to the back right
SLOPE = (0.35, -0.32)  # the plate falls to the left and to the back, where the glass
DOME = 0.12  # wall is upright, and bulges in the middle under the dome
SPOKES = 38
WALL_X = -0.51922


def axes():
    u = (math.cos(TURN), math.sin(TURN))
    v = (-math.sin(TURN), math.cos(TURN))
    return u, v


def plate(r, phi, lift=0.0):
    """Point at radius fraction r and angle phi on the plate, lifted along its normal."""
    u, v = axes()
    a, b = r * HALF_LONG * math.cos(phi), r * HALF_SHORT * math.sin(phi)
    x = CENTRE[0] + a * u[0] + b * v[0]
    y = CENTRE[1] + a * u[1] + b * v[1]
    dz_dr = -2 * DOME * r
    z = CENTRE[2] + SLOPE[0] * (x - CENTRE[0]) + SLOPE[1] * (y - CENTRE[1]) + DOME * (1 - r * r)
    # The normal of the plane and the dome's local tilt, enough for offsets of a few mm.
    radial = (a * u[0] + b * v[0], a * u[1] + b * v[1])
    length = math.hypot(*radial) or 1.0
    scale = dz_dr / (length / max(r, 1e-9)) if r > 0 else 0.0
    n = (-SLOPE[0] - scale * radial[0] / length, -SLOPE[1] - scale * radial[1] / length, 1.0)
    k = lift / math.sqrt(sum(c * c for c in n))
    return (x + n[0] * k, y + n[1] * k, z + n[2] * k)


def ring(r, count, lift=0.0, phase=0.0):
    return [plate(r, 2 * math.pi * (j + phase) / count, lift) for j in range(count)]


def add_closed_strip(mesh, inner, outer):
    """A closed band between two loops of any lengths, wound like add_grid."""
    a = [mesh.add(p) for p in inner]
    b = [mesh.add(p) for p in outer]
    i = j = 0
    while i < len(a) or j < len(b):
        if j == len(b) or (i < len(a) and i / len(a) <= j / len(b)):
            mesh.faces.append((a[i % len(a)], a[(i + 1) % len(a)], b[j % len(b)]))
            i += 1
        else:
            mesh.faces.append((a[i % len(a)], b[(j + 1) % len(b)], b[j % len(b)]))
            j += 1


def build_face_back():
    mesh = Mesh('face_back')
    rings = [ring(r, SPOKES) for r in (0.25, 0.5, 0.75, 1.0)]
    centre = plate(0.0, 0.0)
    c = mesh.add(centre)
    ids = add_grid(mesh, rings, closed=True)
    for j in range(SPOKES):
        mesh.faces.append((c, ids[0][(j + 1) % SPOKES], ids[0][j]))
    add_closed_strip(mesh, ring(1.0, 34, 0.009), ring(1.06, 33, -0.002))
    finish(mesh, 0.26258)
    last = mesh.faces[-1]
    relabel(mesh, {last[0]: 219, last[1]: 175, last[2]: 174})
    return mesh


def build_face_front():
    mesh = Mesh('face_front')
    for inner, outer in ((0.86, 0.93), (0.45, 0.5)):
        add_grid(mesh, [ring(inner, 42, 0.005), ring(outer, 42, 0.005)], closed=True)
    u, v = axes()
    # The angle on the plate's rim whose point lies farthest to the left.
    aim = math.pi + math.atan2(HALF_SHORT * v[0], HALF_LONG * u[0])
    side = (-math.sin(TURN + aim), math.cos(TURN + aim))
    hand = []
    for across in (-0.5, -0.17, 0.17, 0.5):
        lift = 0.006 + 0.004 * (1 - (2 * across) ** 2)
        row = []
        for j in range(15):
            t = 0.2 - 1.19 * j / 14  # from a short tail to the tip at the plate's narrow end
            width = 0.045 * (1 - 0.8 * j / 14)
            p = plate(abs(t), aim + (math.pi if t >= 0 else 0.0), lift)
            row.append((p[0] + across * width * side[0], p[1] + across * width * side[1], p[2]))
        hand.append(row)
    add_grid(mesh, hand)
    finish(mesh, 0.26238)
    return mesh


def finish(mesh, top):
    """Sets the dial's exact reach, then rests its narrow end on the glass wall."""
    reach(mesh, 0, 1, 0.06878)
    reach(mesh, 1, -1, -0.11667)
    reach(mesh, 1, 1, 0.42188)
    reach(mesh, 2, -1, 0.03622)
    reach(mesh, 2, 1, top)
    # Everything else keeps clear of the wall; only the pinned point touches it.
    reach(mesh, 0, -1, WALL_X + 0.003)
    left = min(mesh.verts, key=lambda p: p[0])
    pin(mesh, 0, -1, (WALL_X, 0.0, left[2]), reach_=0.03)
