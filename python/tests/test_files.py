"""Files from Python: a population file that is not one raises ValueError with the
loader's own reason, as the tool says it; a file that cannot be opened raises the
system's error; an output that cannot be written raises OSError and leaves what was there."""

import json
import os

import pytest

import formwright
from conftest import read


def damaged(text):
    """Ways a saved file goes wrong: cut short, not JSON, a field changed."""
    document = json.loads(text)
    document["iterations"] = "seven"
    other = json.loads(text)
    del other["records"]
    return {
        "cut": text[: len(text) // 2],
        "empty": "",
        "not json": "population\n",
        "field": json.dumps(document),
        "missing": json.dumps(other),
    }


def test_a_damaged_file_raises_the_loaders_reason(evolve, tmp_path):
    run = formwright.Run(seed=5, randomize=True, threads=1)
    run.step(2)
    run.save(tmp_path / "good.pop")
    for name, text in damaged(read(tmp_path / "good.pop").decode()).items():
        path = tmp_path / f"{name}.pop"
        path.write_text(text)
        with pytest.raises(ValueError) as raised:
            formwright.load(path)
        tool = evolve("--load", path, "-g", 1, check=False)
        assert tool.returncode == 2
        assert tool.stderr == f"formwright-evolve: --load: {raised.value}\n", name


def test_a_file_that_cannot_be_opened_raises_the_systems_error(tmp_path):
    with pytest.raises(FileNotFoundError):
        formwright.load(tmp_path / "absent.pop")
    with pytest.raises(IsADirectoryError):
        formwright.load(tmp_path)
    if os.geteuid() != 0:
        locked = tmp_path / "locked.pop"
        formwright.Run(seed=1).save(locked)
        locked.chmod(0)
        with pytest.raises(PermissionError):
            formwright.load(locked)


def test_an_output_that_cannot_be_written_raises_and_leaves_the_old_file(tmp_path):
    run = formwright.Run(seed=5, threads=1)
    writers = [run.save, run.dump, run.write_obj, run.plot]
    for write in writers:
        with pytest.raises(OSError, match="cannot write"):
            write(tmp_path / "no folder" / "file")
        with pytest.raises(OSError):
            write(tmp_path)
    kept = tmp_path / "kept.pop"
    kept.write_text("earlier")
    os.chmod(tmp_path, 0o500)
    try:
        if os.geteuid() != 0:
            with pytest.raises(OSError):
                run.save(kept)
    finally:
        os.chmod(tmp_path, 0o700)
    assert kept.read_text() == "earlier"


def test_paths_may_be_str_bytes_or_path_like(tmp_path):
    run = formwright.Run(seed=9, randomize=True, threads=1)
    run.step(3)
    run.save(str(tmp_path / "a.pop"))
    run.save(os.fsencode(tmp_path / "b.pop"))
    run.save(tmp_path / "c.pop")
    assert read(tmp_path / "a.pop") == read(tmp_path / "b.pop") == read(tmp_path / "c.pop")
    assert formwright.load(os.fsencode(tmp_path / "b.pop")).iterations == 3
    odd = os.fsencode(tmp_path) + b"/\xff.pop"
    run.save(odd)
    assert formwright.load(odd).iterations == 3
    with pytest.raises(OSError, match="cannot write") as raised:
        run.save(odd + b"/no")
    assert os.fsdecode(odd) in str(raised.value)


def test_a_plot_is_svg_when_its_name_says_so(tmp_path):
    run = formwright.Run(seed=9, randomize=True, threads=1)
    run.step(20)
    run.plot(tmp_path / "plot.svg", size=(400, 300))
    assert read(tmp_path / "plot.svg").startswith(b"<?xml")
    run.plot(tmp_path / "plot.png")
    assert read(tmp_path / "plot.png").startswith(b"\x89PNG")
    with pytest.raises(ValueError, match="^size: 99 is outside 100 to 16384$"):
        run.plot(tmp_path / "plot.png", size=(99, 300))


def test_a_snapshot_is_the_window_programs_frame(window_program, tmp_path):
    run = formwright.Run(seed=9, randomize=True, threads=1)
    run.step(20)
    run.snapshot(tmp_path / "frame.png", size=(320, 240), program=window_program)
    png = read(tmp_path / "frame.png")
    assert png.startswith(b"\x89PNG") and int.from_bytes(png[16:20], "big") == 320
    with pytest.raises(RuntimeError, match="size"):
        run.snapshot(tmp_path / "frame.png", size=(10, 10), program=window_program)
