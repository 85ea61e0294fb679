"""The layer check: the tree passes it, and each kind of include it exists to catch fails it."""

import pathlib
import subprocess
import sys
import tempfile

SCRIPT = pathlib.Path(__file__).resolve().parent.parent / "scripts" / "check-layers.py"


def check(top):
    return subprocess.run([sys.executable, str(SCRIPT), str(top)], capture_output=True, text=True)


def tree(files):
    top = pathlib.Path(tempfile.mkdtemp())
    for name, text in files.items():
        (top / name).parent.mkdir(parents=True, exist_ok=True)
        (top / name).write_text(text)
    return top


def main():
    result = check(SCRIPT.parent.parent)
    assert result.returncode == 0, result.stderr
    good = {
        "engine/run.h": '#include "geometry/settings.h"\n#include "runtime/team.h"\n',
        "tools/evolve/run.cpp": '#include "engine/run.h"\n#include "formats/populationfile.h"\n',
        "tools/islands/transport.cpp": "#include <mpi.h>\n",
        "viewer/frame.cpp": "#include <GL/gl.h>\n",
    }
    assert check(tree(good)).returncode == 0
    cases = {
        "engine/run.h": '#include "formats/populationfile.h"\n',
        "runtime/team.h": '#include "engine/run.h"\n',
        "tools/evolve/run.cpp": '#include "viewer/frame.h"\n',
        "engine/lanes.cpp": "#include <GL/gl.h>\n",
        "tools/evolve/main.cpp": "#include <mpi.h>\n",
    }
    for name, text in cases.items():
        result = check(tree({**good, name: text}))
        assert result.returncode == 1, name
        assert result.stderr.count("\n") == 1 and result.stderr.startswith(name), result.stderr


if __name__ == "__main__":
    main()
