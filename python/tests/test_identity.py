"""A Run gives the bytes formwright-evolve gives: the dump, the OBJ file, the population
file and the plot, for the same seed and settings at any thread count; and a run goes on
alike across Python and the tool, whichever saved it."""

import pytest

import formwright
from conftest import read

# seed, generations, the settings as Run takes them, the same as options, threads of the
# run in Python, threads of the tool
CASES = [
    (5, 60, dict(randomize=True), [], 1, 1),
    (5, 60, dict(randomize=True), [], 3, 1),
    (9, 45, dict(randomize=True, mutation=70, cross="swap"), ["-m", "70", "-c", "swap"], "auto", 4),
    (2, 40, dict(mutate="depth", offset=0.15), ["-M", "depth", "-l", "0.15"], 2, "auto"),
    (7, 30, dict(randomize=True, angle_factor=0.8), ["-a", "0.8"], 1, 2),
    (11, 30, dict(randomize=True, length_factor=0.3, mutation=0), ["--length-factor", "0.3", "-m", "0"], 4, 1),
    (4294967295, 25, dict(randomize=True, mutation=100, mutate="depth"), ["-m", "100", "-M", "depth"], 1, 3),
]


def outputs(run, folder, name):
    paths = {kind: str(folder / f"{name}.{kind}") for kind in ("dump", "obj", "pop", "png")}
    run.dump(paths["dump"])
    run.write_obj(paths["obj"], all=True)
    run.save(paths["pop"])
    run.plot(paths["png"], size=(480, 320))
    return {kind: read(path) for kind, path in paths.items()}


def tool_outputs(evolve, folder, name, args):
    paths = {kind: str(folder / f"{name}.{kind}") for kind in ("dump", "obj", "pop", "png")}
    evolve(*args, "-d", paths["dump"], "-o", paths["obj"], "--obj-all", "--save", paths["pop"])
    evolve(*args, "-p", paths["png"], "--plot-size", "480x320")
    return {kind: read(path) for kind, path in paths.items()}


@pytest.mark.parametrize("seed, generations, settings, options, threads, tool_threads", CASES)
def test_a_run_writes_the_tools_bytes(evolve, tmp_path, seed, generations, settings, options, threads, tool_threads):
    run = formwright.Run(seed=seed, threads=threads, **settings)
    run.step(generations)
    mine = outputs(run, tmp_path, "python")
    randomize = ["-r"] if settings.get("randomize") else []
    args = ["-s", seed, "-g", generations, "-t", tool_threads, *randomize, *options]
    theirs = tool_outputs(evolve, tmp_path, "tool", args)
    for kind in mine:
        assert mine[kind] == theirs[kind], f"{kind} differs"


def test_steps_in_pieces_are_one_step(tmp_path):
    whole = formwright.Run(seed=3, randomize=True, threads=1)
    whole.step(50)
    pieces = formwright.Run(seed=3, randomize=True, threads=2)
    for n in (1, 0, 7, 20, 22):
        pieces.step(n)
    whole.save(tmp_path / "whole.pop")
    pieces.save(tmp_path / "pieces.pop")
    assert read(tmp_path / "whole.pop") == read(tmp_path / "pieces.pop")


def test_saved_in_python_the_tool_goes_on_as_unbroken(evolve, tmp_path):
    run = formwright.Run(seed=21, randomize=True, mutation=55)
    run.step(30)
    run.save(tmp_path / "half.pop")
    evolve("--load", tmp_path / "half.pop", "-g", 25, "-t", 2, "--save", tmp_path / "resumed.pop")
    evolve("-s", 21, "-r", "-m", 55, "-g", 55, "--save", tmp_path / "unbroken.pop")
    assert read(tmp_path / "resumed.pop") == read(tmp_path / "unbroken.pop")


def test_saved_by_the_tool_python_goes_on_as_unbroken(evolve, tmp_path):
    evolve("-s", 22, "-r", "-c", "swap", "-g", 30, "--save", tmp_path / "half.pop")
    run = formwright.load(tmp_path / "half.pop", threads=3)
    assert (run.seed, run.iterations, run.cross) == (22, 30, "swap")
    run.step(25)
    run.save(tmp_path / "resumed.pop")
    run.dump(tmp_path / "resumed.dump")
    evolve(
        "-s", 22, "-r", "-c", "swap", "-g", 55, "--save", tmp_path / "unbroken.pop", "-d", tmp_path / "unbroken.dump"
    )
    assert read(tmp_path / "resumed.pop") == read(tmp_path / "unbroken.pop")
    assert read(tmp_path / "resumed.dump") == read(tmp_path / "unbroken.dump")


def test_a_setting_changed_after_load_is_the_tools_option(evolve, tmp_path):
    evolve("-s", 8, "-r", "-g", 20, "--save", tmp_path / "start.pop")
    run = formwright.load(tmp_path / "start.pop")
    run.mutation = 80
    run.mutate = "depth"
    run.step(20)
    run.save(tmp_path / "python.pop")
    evolve("--load", tmp_path / "start.pop", "-m", 80, "-M", "depth", "-g", 20, "--save", tmp_path / "tool.pop")
    assert read(tmp_path / "python.pop") == read(tmp_path / "tool.pop")


def test_the_history_holds_the_tools_rows(evolve, tmp_path):
    run = formwright.Run(seed=12, randomize=True, threads=2)
    run.step(40)
    evolve("-s", 12, "-r", "-g", 40, "-H", tmp_path / "history.csv")
    lines = read(tmp_path / "history.csv").decode().splitlines()
    header = lines[0].split(",")
    assert list(run.history.dtype.names) == header
    rows = {int(line.split(",")[0]): line.split(",") for line in lines[1:]}
    assert [int(g) for g in run.history["generation"]] == list(range(1, 41))
    for row in run.history:
        written = rows[int(row["generation"])]
        for name, text in zip(header, written):
            assert float(row[name]) == float(text), (name, int(row["generation"]))
