"""Mesh records and the few piece builders the context meshes are made of."""
import math


class Mesh:
    """A vertex list and a triangle list; pieces append to both."""

    def __init__(self, name):
        self.name = name
        self.verts = []
        self.faces = []

    def add(self, p):
        self.verts.append(tuple(float(c) for c in p))
        return len(self.verts) - 1


def add_grid(mesh, rows, closed=False):
    """Quads between consecutive point rows, split along alternating diagonals.

    rows[i][j] is a point; each row has the same length. With closed set the last
    column joins the first, so the grid wraps into a band. Corner order makes the
    right-hand normal point along (row direction) x (column direction)."""
    ids = [[mesh.add(p) for p in row] for row in rows]
    cols = len(rows[0])
    span = cols if closed else cols - 1
    for i in range(len(rows) - 1):
        for j in range(span):
            a, b = ids[i][j], ids[i][(j + 1) % cols]
            c, d = ids[i + 1][(j + 1) % cols], ids[i + 1][j]
            if (i + j) % 2 == 0:
                mesh.faces += [(a, b, c), (a, c, d)]
            else:
                mesh.faces += [(a, b, d), (b, c, d)]
    return ids


def dist(p, q):
    return math.sqrt(sum((p[k] - q[k]) ** 2 for k in range(3)))


def add(p, q, s=1.0):
    """p + s q."""
    return tuple(p[k] + s * q[k] for k in range(3))


def sub(p, q):
    return tuple(p[k] - q[k] for k in range(3))


def dot(p, q):
    return sum(p[k] * q[k] for k in range(3))


def norm(p):
    """p scaled to unit length."""
    n = math.sqrt(dot(p, p))
    return tuple(c / n for c in p)


def cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def area(mesh, f):
    n = cross(sub(mesh.verts[f[1]], mesh.verts[f[0]]), sub(mesh.verts[f[2]], mesh.verts[f[0]]))
    return 0.5 * math.sqrt(sum(c * c for c in n))


def relabel(mesh, wanted):
    """Give vertex old the label new for each (old: new), by swaps; geometry is unchanged."""
    label = list(range(len(mesh.verts)))
    for old, new in wanted.items():
        other = label.index(new)
        label[old], label[other] = new, label[old]
    verts = [None] * len(label)
    for v, lab in enumerate(label):
        verts[lab] = mesh.verts[v]
    mesh.verts = verts
    mesh.faces = [tuple(label[i] for i in f) for f in mesh.faces]
