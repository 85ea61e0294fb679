"""Crude first layout (temporary)."""
import math
from mesh import Mesh, add_grid, add_fan, add_strip, relabel

def lerp(a, b, t): return a + (b - a) * t

def fit(mesh, box, keep=()):
    for k in range(3):
        lo = min(p[k] for p in mesh.verts); hi = max(p[k] for p in mesh.verts)
        tlo, thi = box[k]
        mesh.verts = [tuple((tlo + (p[j] - lo) / (hi - lo) * (thi - tlo)) if j == k else p[j] for j in range(3)) for p in mesh.verts]

def snap(mesh, base, anchors):
    ext = set()
    for k in range(3):
        ext.add(min(mesh.verts, key=lambda p: p[k])); ext.add(max(mesh.verts, key=lambda p: p[k]))
    taken = set()
    moved = {}
    for b in anchors:
        q = base[b]
        cands = [p for p in set(mesh.verts) if p not in ext and p not in taken]
        p = min(cands, key=lambda p: sum((p[k]-q[k])**2 for k in range(3)))
        taken.add(q)
        mesh.verts = [q if v == p else v for v in mesh.verts]
        moved[b] = [i for i, v in enumerate(mesh.verts) if v == q]
    return moved

def face_back():
    m = Mesh('face_back')
    rows = [[(lerp(-1, 1, u / 14), lerp(-1, 1, v / 10), 0.3 * v / 10 + 0.1 * math.sin(math.pi * u / 14) * math.sin(math.pi * v / 10)) for u in range(15)] for v in range(11)]
    add_grid(m, rows)
    for cx, n in ((-0.5, 26), (0.5, 27)):
        ring = [(cx + 0.25 * math.cos(2 * math.pi * k / n), 0.2 + 0.25 * math.sin(2 * math.pi * k / n), 0.3 * 0.6 + 0.12) for k in range(n)]
        add_fan(m, (cx, 0.2, 0.3 * 0.6 + 0.16), ring)
    return m

def face_front():
    m = Mesh('face_front')
    rows = [[(lerp(-1, 1, u / 20), 0.6 + 0.1 * v, 0.4 + 0.02 * v + 0.05 * math.sin(math.pi * u / 20)) for u in range(21)] for v in range(4)]
    add_grid(m, rows)
    for r in range(6):
        x0 = lerp(-0.8, 0.8, r / 5)
        lo = [(x0 - 0.06, lerp(0.55, -1, t / 11), 0.38 - 0.3 * t / 11) for t in range(12)]
        up = [(x0 + 0.06, lerp(0.55, -1, t / 11), 0.38 - 0.3 * t / 11) for t in range(12)]
        add_grid(m, [lo, up])
    return m

def hull(name, grid, strips, zlow):
    m = Mesh(name)
    R, C = grid
    rows = [[(-0.3 + 0.7 * math.cos(math.pi * u / (C - 1)) , -0.5 + 0.6 * math.sin(math.pi * u / (C - 1)) * 0 + lerp(-1, 0.4, v / (R - 1)), 0.2 + 0.8 * math.sin(math.pi * u / (C - 1))) for u in range(C)] for v in range(R)]
    add_grid(m, rows)
    for s, n in enumerate(strips):
        y0 = lerp(-0.8, 0.2, s)
        lo = [(lerp(-0.5, 1.0, t / (n - 1)), y0, lerp(0.9, zlow, t / (n - 1)) + 0.3 * math.sin(math.pi * t / (n - 1))) for t in range(n)]
        up = [(p[0], p[1] + 0.08, p[2]) for p in lo]
        add_grid(m, [lo, up])
    return m
