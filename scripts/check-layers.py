#!/usr/bin/env python3
"""Checks that every include between the tree's folders points down the layers, and that
only the islands' transport includes MPI and only the viewer a window, GL or font header.
Prints one line per include that breaks a rule and exits 1 if there is any."""
import pathlib
import re
import sys

# The folders each folder may include from, itself always allowed. "formwright/" is the
# generated version header, which any folder that prints the version may include.
BELOW = {
    "geometry": set(),
    "storage": set(),
    "runtime": set(),
    "commandline": {"formwright"},
    "engine": {"geometry", "storage", "runtime"},
    "formats": {"engine", "geometry", "storage", "runtime", "formwright"},
    "viewer": {"engine", "formats", "geometry", "storage", "runtime", "commandline", "formwright"},
    "tools": {"engine", "formats", "geometry", "storage", "runtime", "commandline", "formwright"},
    "web": {"viewer", "engine", "formats", "geometry", "storage", "runtime", "commandline", "formwright"},
    "python": {"engine", "formats", "geometry", "storage", "runtime", "commandline", "formwright", "tools"},
}
# Folders whose code may include system headers of a window, GL or font library.
WINDOWED = {"viewer", "web"}
WINDOW_HEADERS = re.compile(r"#include\s*<(GL/|GLFW/|EGL/|ft2build|freetype|fontconfig)")
MPI_HEADER = re.compile(r"#include\s*<mpi\.h>")
MPI_ALLOWED = {"tools/islands/transport.cpp"}
LOCAL = re.compile(r'#include\s*"([a-z_]+)/')


def layer(path):
    return path.parts[0]


def problems(top):
    for path in sorted(top.rglob("*")):
        relative = path.relative_to(top)
        if path.suffix not in {".cpp", ".h"} or layer(relative) not in BELOW:
            continue
        if any(part.startswith("build") for part in relative.parts):
            continue
        own = layer(relative)
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            where = f"{relative}:{number}"
            found = LOCAL.match(line.strip())
            if found and found.group(1) != own and found.group(1) not in BELOW[own]:
                yield f"{where}: {own}/ includes {found.group(1)}/, a layer above it or beside it"
            if WINDOW_HEADERS.match(line.strip()) and own not in WINDOWED:
                yield f"{where}: {own}/ includes a window, GL or font header"
            if MPI_HEADER.match(line.strip()) and relative.as_posix() not in MPI_ALLOWED:
                yield f"{where}: only the islands' transport includes MPI"


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    found = list(problems(top))
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
