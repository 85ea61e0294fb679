"""The records as NumPy arrays: views of the run's own storage, read-only, made without a
copy, holding what the dump writes and what the tool's history says of the best."""

import re

import numpy as np
import pytest

import formwright
from conftest import read


@pytest.fixture(scope="module")
def run():
    run = formwright.Run(seed=31, randomize=True, threads=1)
    run.step(25)
    return run


def test_every_view_reads_the_same_storage(run):
    records = run.records
    assert records.shape == (1000,) and records.dtype.itemsize == records.strides[0]
    for name in ("fitness", "anglefit", "lengthfit", "genes"):
        view = getattr(run, name)
        assert np.shares_memory(view, records), name
        assert np.array_equal(view, records[name]), name
    assert run.genes.shape == (1000, 58, 3)
    assert np.shares_memory(run.best.genes, records)


def test_views_cannot_be_written(run):
    for view in (run.fitness, run.genes, run.records, run.lengthfit):
        assert not view.flags.writeable
        with pytest.raises(ValueError):
            view[0] = 0
    with pytest.raises((ValueError, TypeError)):
        run.best.fitness = 1.0


def test_a_view_keeps_its_run_alive():
    run = formwright.Run(seed=4, randomize=True, threads=1)
    run.step(3)
    genes, expected = run.genes, np.copy(run.genes)
    del run
    assert np.array_equal(genes, expected)


def test_the_views_hold_what_the_dump_writes(run, tmp_path):
    run.dump(tmp_path / "dump.txt")
    lines = read(tmp_path / "dump.txt").decode().splitlines()
    head = re.compile(r"i: (\d+) L: [-0-9.]+ g: (-?\d+) f: ([-0-9.]+) a: ([-0-9.]+) l: ([-0-9.]+) d: ")
    records = run.records
    for line in lines:
        index, generation, *fits = head.match(line).groups()
        record = records[int(index)]
        assert int(generation) == record["generation"]
        assert tuple(fits) == tuple(f"{record[k]:.5f}" for k in ("fitness", "anglefit", "lengthfit"))
        genes = re.findall(r"\{([^}]*)\}", line)
        assert genes == [",".join(f"{c:.3f}" for c in gene) for gene in record["genes"]]


def test_the_records_are_ranked_best_first(run):
    fitness = run.fitness
    assert run.best.fitness == fitness[0] == fitness[:500].max()
    assert np.all(np.diff(fitness[:500]) <= 0)


def test_a_view_taken_after_a_step_shows_the_step():
    run = formwright.Run(seed=6, randomize=True, threads=4)
    run.step(1)
    before = np.copy(run.fitness)
    run.step(1)
    assert not np.array_equal(run.fitness, before)
    assert run.history["best_fitness"][-1] == run.fitness[0]


def test_the_base_shape():
    assert formwright.vertices.shape == (58, 3) and formwright.faces.shape == (84, 3)
    assert formwright.faces.min() == 0 and formwright.faces.max() == 57
    assert not formwright.vertices.flags.writeable


def test_the_history_is_bounded_and_ends_at_the_newest_generation():
    run = formwright.Run(seed=2, randomize=True, threads=1)
    assert len(run.history) == 0
    run.step(5000)
    history = run.history
    generations = history["generation"]
    assert len(history) <= 2049
    assert generations[0] == 1 and generations[-1] == 5000
    steps = np.diff(generations[:-1])
    assert np.all(steps == steps[0])
    assert history["best_fitness"][-1] == run.best.fitness


def test_without_history_nothing_is_kept(tmp_path):
    run = formwright.Run(seed=2, randomize=True, history=False)
    run.step(10)
    assert len(run.history) == 0
    with pytest.raises(RuntimeError, match="no history"):
        run.plot(tmp_path / "plot.png")
