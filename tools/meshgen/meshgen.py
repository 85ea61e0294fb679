#!/usr/bin/env python3
"""Generates the five context mesh tables in geometry/data/.

Run without arguments to rewrite the tables; with --check to only compare them with what
the generator makes now (exit 1 and the stale files if they differ). The output depends
on nothing but this program and the base shape's table, so it is the same everywhere."""
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches when tests run it

from base import load_base  # noqa: E402
from checks import RULES, outside, problems  # noqa: E402
from scene import build_scene  # noqa: E402
from writer import write_all  # noqa: E402


def main(argv):
    check_only = argv[1:] == ['--check']
    if argv[1:] and not check_only:
        sys.stderr.write('usage: meshgen.py [--check]\n')
        return 2
    base, _ = load_base()
    meshes = build_scene(base)
    faults = [(name, p) for name, mesh in meshes.items() for p in problems(mesh, RULES[name], base)]
    faults += [
        (name, '%d vertices outside the glass' % len(out))
        for name, mesh in meshes.items()
        for out in [outside(mesh.verts, meshes['glass'])]
        if name != 'glass' and out
    ]
    if outside(base, meshes['glass']):
        faults.append(('glass', 'does not hold the base shape'))
    for name, p in faults:
        sys.stderr.write('meshgen: %s: %s\n' % (name, p))
    if faults:
        return 1
    stale = write_all(meshes, check_only)
    if check_only and stale:
        sys.stderr.write('meshgen: tables differ from the generator: %s\n' % ' '.join(stale))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
