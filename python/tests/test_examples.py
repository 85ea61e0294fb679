"""The examples run as the README shows them, in small sizes, and write what they say."""

import os
import pathlib
import subprocess
import sys

import pytest

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"

pytest.importorskip("matplotlib")


def run_example(name, folder, *args):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    done = subprocess.run(
        [sys.executable, str(EXAMPLES / name), *args], cwd=folder, env=env, capture_output=True, text=True, timeout=300
    )
    assert done.returncode == 0, done.stderr
    return done.stdout


def test_the_sweep_draws_every_mutation_rate(tmp_path):
    out = run_example("sweep.py", tmp_path, "--seeds", "2", "--mutations", "10,60", "--generations", "80")
    lines = out.splitlines()
    assert lines[0].split()[0] == "mutation" and [line.split()[0] for line in lines[1:3]] == ["10", "60"]
    assert (tmp_path / "sweep.png").read_bytes().startswith(b"\x89PNG")


def test_the_notebook_runs_top_to_bottom(tmp_path):
    out = run_example("notebook.py", tmp_path)
    assert "generation 500: best" in out
    for name in ("history.png", "best.png", "run.pop", "deeper.pop"):
        assert (tmp_path / name).stat().st_size > 0, name
