"""Writes each mesh as a C++ table file in the layout of the base shape's table, and the
header that gives every table its vertex and index count."""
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
    lines = [
        '// ' + (title or TITLES[name]) + ' Written by tools/meshgen; do not edit.',
        '#include "geometry/shapes.h"',
        '',
        'const vertex %s_vertices[%s_vertex_count] = {' % (p, p),
    ]
    for v in mesh.verts:
        lines.append('    {%s, %s, %s},' % tuple(number(c) for c in v))
    lines += ['};', '', 'const indexface %s_indices[%s_index_count] = {' % (p, p)]
    for i in range(0, len(mesh.faces), 7):
        row = mesh.faces[i : i + 7]
        lines.append('    ' + ' '.join('{%d, %d, %d},' % f for f in row))
    lines += ['};', '']
    return '\n'.join(lines)


def render_counts(meshes):
    lines = [
        "// The context meshes' vertex and index counts. Written by tools/meshgen; do not edit.",
        '#pragma once',
        '',
    ]
    for name, mesh in meshes.items():
        lines += [
            'constexpr int %s_vertex_count = %d;' % (name, len(mesh.verts)),
            'constexpr int %s_index_count = %d;' % (name, len(mesh.faces)),
        ]
    lines.append('')
    return '\n'.join(lines)


def target(name):
    return os.path.join(ROOT, 'geometry', 'data', name)


def outputs(meshes):
    """Each file the generator writes, by path, with its text."""
    files = [(target(name + '.cpp'), render(name, mesh)) for name, mesh in meshes.items()]
    files.append((target('mesh_counts.h'), render_counts(meshes)))
    return files


def write_all(meshes, check_only=False):
    """Writes every file, or with check_only lists those that differ."""
    stale = []
    for path, text in outputs(meshes):
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            stale.append(path)
            if not check_only:
                with open(path, 'w') as f:
                    f.write(text)
    return stale
