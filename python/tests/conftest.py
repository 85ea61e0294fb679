"""What the module's tests share: the programs they compare with, named by the build in
FORMWRIGHT_EVOLVE and FORMWRIGHT_PROGRAM, and a runner of formwright-evolve."""

import os
import subprocess

import pytest


def program(variable):
    path = os.environ.get(variable)
    if not path:
        pytest.skip(f"{variable} does not name the program to compare with")
    return path


@pytest.fixture
def evolve():
    """Runs formwright-evolve with the arguments given, quietly; returns its result."""
    path = program("FORMWRIGHT_EVOLVE")

    def run(*args, check=True):
        done = subprocess.run([path, "-q", *map(str, args)], capture_output=True, text=True, timeout=300)
        if check:
            assert done.returncode == 0, done.stderr
        return done

    return run


@pytest.fixture
def window_program():
    return program("FORMWRIGHT_PROGRAM")


def read(path):
    with open(path, "rb") as f:
        return f.read()
