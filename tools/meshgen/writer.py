"""Writes one mesh as a C++ table file in the layout of the base shape's table."""
import os

from base import ROOT

TITLES = {
    'glass': 'The glass: a jar drawn tight over the surface, closed round the whole scene.',
    'face_front': 'The face front: bezel, inner ring and hand standing on the dial plate.',
    'face_back': 'The face back: the dial plate, an oval dish with a raised lip.',
    'inhull': 'The inner hull: a ring fastened to the four petal tips, and an arch over the top.',
    'outhull': 'The outer hull: a girdle fastened to the outer petal edges, and an arch over the top.',
}
def number(v):
    text = repr(float(v))
    assert float(text) == v
    return text


def render(name, mesh, title=None):
    p = name
    lines = ['// ' + (title or TITLES[name]) + ' Written by tools/meshgen; do not edit.',
             '#include "geometry/shapes.h"', '',
             'const vertex %s_vertices[%s_vertex_count] = {' % (p, p)]
    for v in mesh.verts:
        lines.append('    {%s, %s, %s},' % tuple(number(c) for c in v))
    lines += ['};', '', 'const indexface %s_indices[%s_index_count] = {' % (p, p)]
    for i in range(0, len(mesh.faces), 7):
        row = mesh.faces[i:i + 7]
        lines.append('    ' + ' '.join('{%d, %d, %d},' % f for f in row))
    lines += ['};', '']
    return '\n'.join(lines)


def target(name):
    return os.path.join(ROOT, 'geometry', 'data', name + '.cpp')


def write_all(meshes, check_only=False):
    """Writes every table, or with check_only lists those whose file differs."""
    stale = []
    for name, mesh in meshes.items():
        text = render(name, mesh)
        path = target(name)
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            stale.append(path)
            if not check_only:
                with open(path, 'w') as f:
                    f.write(text)
    return stale
