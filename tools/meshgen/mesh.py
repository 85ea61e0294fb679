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


def add_fan(mesh, centre, ring, closed=True, centre_first=False):
    """Triangles from one centre point to consecutive ring points."""
    if centre_first:
        c = mesh.add(centre)
        ids = [mesh.add(p) for p in ring]
    else:
        ids = [mesh.add(p) for p in ring]
        c = mesh.add(centre)
    n = len(ids)
    for j in range(n if closed else n - 1):
        mesh.faces.append((c, ids[j], ids[(j + 1) % n]))
    return c, ids


def add_strip(mesh, lower, upper):
    """One band of triangles between two open polylines of any lengths.

    Both run in the same direction; the zipper always advances along the side whose
    next edge is shorter, so triangles stay well shaped. Winding matches add_grid with
    lower as row i and upper as row i + 1."""
    lo = [mesh.add(p) for p in lower]
    up = [mesh.add(p) for p in upper]
    i = j = 0
    while i < len(lo) - 1 or j < len(up) - 1:
        adv_lo = j == len(up) - 1 or (
            i < len(lo) - 1
            and dist(mesh.verts[lo[i + 1]], mesh.verts[up[j]])
            <= dist(mesh.verts[lo[i]], mesh.verts[up[j + 1]]))
        if adv_lo:
            mesh.faces.append((lo[i], lo[i + 1], up[j]))
            i += 1
        else:
            mesh.faces.append((lo[i], up[j + 1], up[j]))
            j += 1
    return lo, up


def dist(p, q):
    return math.sqrt(sum((p[k] - q[k]) ** 2 for k in range(3)))


def sub(p, q):
    return tuple(p[k] - q[k] for k in range(3))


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
