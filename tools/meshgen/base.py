"""The base shape as the program holds it, read from its table so both never drift apart."""
import os
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
NUMBER = r'(-?\d+(?:\.\d+)?(?:e-?\d+)?)'


def load_base():
    with open(os.path.join(ROOT, 'geometry', 'data', 'base_shape.cpp')) as f:
        text = f.read()
    vert_part, face_part = text.split('indices[index_count]')
    verts = [tuple(float(c) for c in m) for m in re.findall(r'\{%s, %s, %s\}' % (NUMBER, NUMBER, NUMBER), vert_part)]
    faces = [tuple(int(c) for c in m) for m in re.findall(r'\{(\d+), (\d+), (\d+)\}', face_part)]
    assert len(verts) == 58 and len(faces) == 84
    return verts, faces
