"""Ribbons along smooth paths: the bands the two hulls are made of.

A path runs through control points on a Catmull-Rom spline with a chosen number of
columns per span. A control point may carry an exact cross-section (the base vertices
the ribbon is fastened to); the columns next to it blend into that section."""
import math

from mesh import add, add_grid, cross, dot, norm, sub

CENTRE = (0.0, 0.0, -0.05)
BLEND = 3


def _catmull(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return tuple(
        0.5
        * (
            2 * p1[k]
            + (-p0[k] + p2[k]) * t
            + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
            + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3
        )
        for k in range(3)
    )


def centre_of(ctrl):
    return (
        ctrl['at']
        if 'at' in ctrl
        else tuple(sum(a[k] for a in ctrl['section']) / len(ctrl['section']) for k in range(3))
    )


def path(ctrls, closed):
    """Column centres and, per column, the index of the control point it sits on (or None)."""
    pts = [centre_of(c) for c in ctrls]
    n = len(pts)
    cols, on = [], []
    spans = n if closed else n - 1
    for i in range(spans):
        p0 = pts[(i - 1) % n] if closed or i > 0 else add(pts[0], sub(pts[0], pts[1]))
        p1, p2 = pts[i], pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else add(p2, sub(p2, p1))
        steps = ctrls[i]['cols']
        for s in range(steps):
            cols.append(_catmull(p0, p1, p2, p3, s / steps))
            on.append(i if s == 0 else None)
    if not closed:
        cols.append(pts[-1])
        on.append(n - 1)
    return cols, on


def profile(rows, width, raise_):
    """Offsets across the band (in width units) and outward raise of each row."""
    if rows == 2:
        return [(-0.5, 0.0), (0.5, 0.0)]
    across = [-0.5 + k / (rows - 1) for k in range(rows)]
    return [(a, raise_ * (1 - (2 * a) ** 2)) for a in across]


def build_ribbon(mesh, ctrls, rows, width, raise_, closed=False):
    """Adds one band; returns the rows of vertex ids."""
    cols, on = path(ctrls, closed)
    n = len(cols)
    frames = []
    for j in range(n):
        nxt = cols[(j + 1) % n] if closed or j + 1 < n else cols[j]
        prv = cols[(j - 1) % n] if closed or j > 0 else cols[j]
        t = norm(sub(nxt, prv))
        out = sub(cols[j], CENTRE)
        out = norm(sub(out, tuple(dot(out, t) * c for c in t)))
        across = cross(t, out)
        frames.append((t, out, across))
    prof = profile(rows, width, raise_)
    grid = [[None] * n for _ in range(rows)]
    for j in range(n):
        _, out, across = frames[j]
        for r, (a, h) in enumerate(prof):
            grid[r][j] = add(add(cols[j], across, a * width), out, h)
    # Fasten the columns that carry exact sections and blend their neighbours towards them.
    fastened = {}
    for j in range(n):
        if on[j] is not None and 'section' in ctrls[on[j]]:
            sec = _order_section(ctrls[on[j]]['section'], frames[j][2])
            assert len(sec) == rows
            fastened[j] = sec
    moved = [[grid[r][j] for j in range(n)] for r in range(rows)]
    for j, sec in fastened.items():
        for d in range(-BLEND, BLEND + 1):
            k = j + d
            if not closed and not 0 <= k < n:
                continue
            k %= n
            w = (1 - abs(d) / (BLEND + 1)) ** 2
            for r in range(rows):
                moved[r][k] = add(moved[r][k], sub(sec[r], grid[r][j]), w)
    for j, sec in fastened.items():
        for r in range(rows):
            moved[r][j] = sec[r]
    # Between two fastened columns the band runs straight, so it stays inside anything
    # convex that holds both, such as the glass drawn tight over the petal tips.
    ends = sorted(fastened)
    for j0, j1 in zip(ends, ends[1:]):
        if on[j1] != on[j0] + 1:
            continue
        for j in range(j0 + 1, j1):
            t = (j - j0) / (j1 - j0)
            for r in range(rows):
                moved[r][j] = add(add(fastened[j0][r], fastened[j0][r], -t), fastened[j1][r], t)
    grid = moved
    ids = add_grid(mesh, grid, closed=closed)
    if rows == 3 and not closed:
        for end, key in ((0, 'start_taper'), (n - 1, 'end_taper')):
            ctrl = ctrls[0] if end == 0 else ctrls[-1]
            if key in ctrl:
                tips = ctrl[key]
                if tips == 'round':
                    # A free end: two points half a column beyond, a quarter width apart.
                    step = 0.5 * math.sqrt(
                        dot(
                            sub(cols[end], cols[end + (1 if end == 0 else -1)]),
                            sub(cols[end], cols[end + (1 if end == 0 else -1)]),
                        )
                    )
                    t, _, across = frames[end]
                    tip = add(cols[end], t, -step if end == 0 else step)
                    tips = [add(tip, across, -0.25 * width), add(tip, across, 0.25 * width)]
                _taper(mesh, [ids[r][end] for r in range(3)], tips, frames[end], end == 0)
    return ids


def _taper(mesh, col, tips, frame, at_start):
    """Closes a three-row band end onto two points, wound like the band."""
    t0, t1 = [mesh.add(p) for p in _order_section(tips, frame[2])]
    c0, c1, c2 = col
    if at_start:
        mesh.faces += [(t0, c0, c1), (t0, c1, t1), (t1, c1, c2)]
    else:
        mesh.faces += [(c0, t0, c1), (c1, t0, t1), (c1, t1, c2)]


def _order_section(section, across):
    return sorted(section, key=lambda p: dot(p, across))
