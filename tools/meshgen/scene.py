"""The five context meshes, laid out and given their telling rows."""
from faces import build_face_back, build_face_front
from glass import build_glass
from hulls import build_inhull, build_outhull
from checks import depth_outside, planes_of
from mesh import relabel


def build_scene(base):
    glass = build_glass(base)
    meshes = {
        'glass': glass,
        'face_front': build_face_front(),
        'face_back': build_face_back(),
        'inhull': build_inhull(base),
        'outhull': build_outhull(base),
    }
    planes = planes_of(glass)
    for name, mesh in meshes.items():
        if mesh is not glass:
            settle(mesh, planes, set(base))
    outer = meshes['outhull']
    relabel(outer, {outer.verts.index(base[4]): 182})
    return meshes


def settle(mesh, planes, keep, margin=2e-6):
    """Draws any vertex that ends up outside the glass straight in towards the jar's axis
    until it is just inside; these are the few points near where a mesh touches the glass."""
    moved = []
    for p in mesh.verts:
        if p in keep or depth_outside(p, planes) <= 1e-12:
            moved.append(p)
            continue
        lo, hi = 0.0, 1.0  # fraction of the way to the axis at the same height
        for _ in range(60):
            mid = (lo + hi) / 2
            q = (p[0] * (1 - mid), p[1] * (1 - mid), p[2])
            if depth_outside(q, planes) > -margin:
                lo = mid
            else:
                hi = mid
        moved.append((p[0] * (1 - hi), p[1] * (1 - hi), p[2]))
    mesh.verts = moved
