"""formwright: a genetic algorithm that breeds a 3D surface, for scripts and notebooks.

A population of 1000 records, each one offset per vertex of a 58-vertex, 84-triangle
base shape, evolves towards an offset surface of the shape: every face should keep its
orientation (the angle fit) and stand off the source by the offset along its normal
(the length fit). This is the engine of the window program formwright and of
formwright-evolve: the same seed and settings give the same bytes in every file, at any
thread count, and files move freely between the three.

    import formwright
    run = formwright.Run(seed=7, randomize=True, mutation=30)
    run.step(2000)
    print(run.best.fitness, run.iterations)
    run.save("run.pop")            # formwright-evolve --load run.pop goes on from here
    run.write_obj("best.obj")

Run          one run: step(), settings as properties, NumPy views of the records
load(path)   a Run from a population file
vertices     the base shape's 58 vertices (58 x 3)
faces        its 84 faces as corner indices into vertices (84 x 3)
"""

import os
import shutil
import subprocess
import tempfile

from formwright._formwright import Run, __version__, faces, load, vertices

__all__ = ["Run", "load", "vertices", "faces", "__version__"]


def _snapshot(self, path, size=(1024, 768), program=None):
    """Draws the run as the window program shows it into a PNG file at path, offscreen,
    with no display needed: the run is saved to a temporary population file and drawn by
    formwright --load FILE --snapshot PATH (program, or formwright on the PATH).
    RuntimeError with the program's complaint if it cannot draw."""
    program = program or shutil.which("formwright")
    if program is None:
        raise RuntimeError("snapshot needs the window program formwright, which is not on the PATH")
    width, height = size
    with tempfile.TemporaryDirectory() as folder:
        saved = os.path.join(folder, "run.pop")
        self.save(saved)
        command = [program, "--load", saved, "--snapshot", os.fspath(path), "--size", f"{width}x{height}"]
        done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(done.stderr.strip() or f"{program} ended with status {done.returncode}")


Run.snapshot = _snapshot
