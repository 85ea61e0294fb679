"""Moves a mesh's outermost vertex onto an exact point and lets its neighbours follow,
so a mesh touches the glass, or reaches a bound, at one chosen place."""
import math

REACH = 0.12


def pin(mesh, axis, side, target, keep=(), reach_=REACH):
    """Moves the vertex lowest (side -1) or highest (side 1) along axis to target, a point;
    every other vertex moves by the same offset scaled by a bell of its distance."""
    sign = 1 if side > 0 else -1
    src = max(mesh.verts, key=lambda p: sign * p[axis])
    delta = [target[k] - src[k] for k in range(3)]
    moved = []
    for p in mesh.verts:
        if p in keep:
            moved.append(p)
            continue
        d2 = sum((p[k] - src[k]) ** 2 for k in range(3))
        w = math.exp(-d2 / (reach_ * reach_))
        moved.append(tuple(p[k] + w * delta[k] for k in range(3)))
    mesh.verts = [target if p == src else q for p, q in zip(mesh.verts, moved)]


def reach(mesh, axis, side, value, keep=()):
    """Makes value the mesh's extreme along axis: pulls back every region beyond it, one at a
    time, or pushes the outermost vertex out to it."""
    sign = 1 if side > 0 else -1
    while True:
        src = max(mesh.verts, key=lambda p: sign * p[axis])
        if sign * (src[axis] - value) <= 0 and any(p[axis] == value for p in mesh.verts):
            return
        target = list(src)
        target[axis] = value
        pin(mesh, axis, side, tuple(target), keep)
