"""Convex hull of a point set in space, as outward-wound triangles (incremental)."""


def _orient(p, q, r, s):
    # Positive when s lies on the side of plane p, q, r that its right-hand normal faces.
    ux, uy, uz = q[0] - p[0], q[1] - p[1], q[2] - p[2]
    vx, vy, vz = r[0] - p[0], r[1] - p[1], r[2] - p[2]
    wx, wy, wz = s[0] - p[0], s[1] - p[1], s[2] - p[2]
    return ux * (vy * wz - vz * wy) - uy * (vx * wz - vz * wx) + uz * (vx * wy - vy * wx)


def convex_hull(points, eps=1e-15):
    """Indices of points as triangles (a, b, c) whose right-hand normal points outward.

    Points are added in the given order, so the result depends only on the input."""
    n = len(points)
    i0, i1 = 0, 1
    i2 = next(i for i in range(2, n) if _area2(points[i0], points[i1], points[i]) > 1e-12)
    i3 = next(i for i in range(3, n) if i != i2 and abs(_orient(points[i0], points[i1], points[i2], points[i])) > 1e-12)
    if _orient(points[i0], points[i1], points[i2], points[i3]) > 0:
        i1, i2 = i2, i1
    faces = {(i0, i1, i2), (i0, i3, i1), (i1, i3, i2), (i2, i3, i0)}
    for i in range(n):
        if i in (i0, i1, i2, i3):
            continue
        p = points[i]
        visible = [f for f in faces if _orient(points[f[0]], points[f[1]], points[f[2]], p) > eps]
        if not visible:
            continue
        edges = set()
        for f in visible:
            for k in range(3):
                edges.add((f[k], f[(k + 1) % 3]))
        for f in visible:
            faces.discard(f)
        for a, b in edges:
            if (b, a) not in edges:
                faces.add((a, b, i))
    return sorted(faces)


def _area2(p, q, r):
    ux, uy, uz = q[0] - p[0], q[1] - p[1], q[2] - p[2]
    vx, vy, vz = r[0] - p[0], r[1] - p[1], r[2] - p[2]
    cx, cy, cz = uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx
    return cx * cx + cy * cy + cz * cz
