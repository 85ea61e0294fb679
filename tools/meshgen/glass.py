"""The glass: a bell jar of stacked horizontal bands with a domed top and a flat floor.

Each band is its own strip with its own copy of the two rings it joins, so the shell is
closed in space while every ring is a seam in the tables."""
import math

from mesh import Mesh, add_fan, add_strip

A_HALF = 0.5192509889602661   # the base shape's largest x, mirrored to the far side
B_HALF = 0.4462591111660004   # its largest y
C_HALF = 0.312328964471817    # its lowest z, the floor the surface stands on
CORNER = 0.15
TOP_POINT = (-0.0234436951577663, 0.2645594477653503, 0.264340877532959)
TOP_SEGMENTS = 8
RING_SEGMENTS = 10
DOME_RINGS = 6


def rounded_rect(half_x, half_y, radius, u):
    """Point at arc length u (counter-clockwise from (half_x, 0)) on a rounded rectangle."""
    sx, sy = half_x - radius, half_y - radius
    legs = [('line', (half_x, 0.0), (0.0, 1.0), sy),
            ('arc', (sx, sy), 0.0, math.pi / 2 * radius),
            ('line', (sx, half_y), (-1.0, 0.0), 2 * sx),
            ('arc', (-sx, sy), math.pi / 2, math.pi / 2 * radius),
            ('line', (-half_x, sy), (0.0, -1.0), 2 * sy),
            ('arc', (-sx, -sy), math.pi, math.pi / 2 * radius),
            ('line', (-sx, -half_y), (1.0, 0.0), 2 * sx),
            ('arc', (sx, -sy), 1.5 * math.pi, math.pi / 2 * radius),
            ('line', (half_x, -sy), (0.0, 1.0), sy)]
    perimeter = sum(leg[3] for leg in legs)
    u %= perimeter
    for n, (kind, start, heading, length) in enumerate(legs):
        if u <= length or n == len(legs) - 1:
            if kind == 'line':
                return start[0] + heading[0] * u, start[1] + heading[1] * u
            angle = heading + u / radius
            return start[0] + radius * math.cos(angle), start[1] + radius * math.sin(angle)
        u -= length
    raise AssertionError('arc length beyond perimeter')


def perimeter(half_x, half_y, radius):
    return 4 * (half_x - radius) + 4 * (half_y - radius) + 2 * math.pi * radius


def ring(scale, z, segments, start_u):
    hx, hy, r = A_HALF * scale, B_HALF * scale, CORNER * scale
    p = perimeter(hx, hy, r)
    pts = []
    for k in range(segments + 1):
        x, y = rounded_rect(hx, hy, r, start_u * p + p * k / segments)
        pts.append((x, y, z))
    pts[-1] = pts[0]
    return pts


def dome_profile():
    """Heights and scales of the rings, top first: the dome is a quarter ellipse in
    (scale, height) that passes through the telling top point, above a straight wall."""
    s_top = TOP_POINT[1] / B_HALF
    phi_top = math.acos(s_top)
    t_top = math.sin(phi_top)
    z_wall = (TOP_POINT[2] - t_top * C_HALF) / (1 - t_top)
    rings = [(s_top, TOP_POINT[2])]
    for k in range(DOME_RINGS, 0, -1):
        phi = phi_top * k / (DOME_RINGS + 1)
        rings.append((math.cos(phi), z_wall + math.sin(phi) * (C_HALF - z_wall)))
    rings.append((1.0, z_wall))
    rings.append((1.0, -C_HALF))
    return rings


def build_glass():
    mesh = Mesh('glass')
    profile = dome_profile()
    s_top, z_top = profile[0]
    hx, hy, r = A_HALF * s_top, B_HALF * s_top, CORNER * s_top
    # Arc position of the telling point on the top side of the first ring.
    start = ((hy - r) + math.pi / 2 * r + (hx - r - TOP_POINT[0])) / perimeter(hx, hy, r)
    rings = []
    for i, (s, z) in enumerate(profile):
        pts = ring(s, z, TOP_SEGMENTS if i == 0 else RING_SEGMENTS, start)
        rings.append(pts)
    rings[0][0] = rings[0][-1] = TOP_POINT
    # The cap first, laid out so its first face is (1, 0, 2) with the telling point as 0.
    cap = rings[0]
    first = mesh.add(cap[0])
    pole = mesh.add((0.0, 0.0, C_HALF))
    ids = [first] + [mesh.add(p) for p in cap[1:]]
    for k in range(len(ids) - 1):
        mesh.faces.append((pole, ids[k], ids[k + 1]))
    for upper, lower in zip(rings, rings[1:]):
        add_strip(mesh, lower, upper)
    floor = rings[-1]
    _, fids = add_fan(mesh, (0.0, 0.0, -C_HALF), floor[::-1], closed=False)
    return mesh
