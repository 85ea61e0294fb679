"""The README's Python example runs as written and writes the files it says."""

import os
import pathlib
import re

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


def test_the_readme_example_runs(tmp_path, capsys):
    text = README.read_text()
    section = text[text.index("## From Python") :]
    code = re.search(r"```python\n(.*?)```", section, re.S).group(1)
    cwd = os.getcwd()
    os.chdir(tmp_path)
    try:
        names = {"__name__": "readme"}
        exec(compile(code, "README example", "exec"), names)
    finally:
        os.chdir(cwd)
    assert names["again"].iterations == 400
    assert capsys.readouterr().out.splitlines()[0].startswith("100 ")
    for name in ("run.pop", "ga.txt", "best.obj", "plot.png"):
        assert (tmp_path / name).stat().st_size > 0, name
