"""The package as a reader meets it: the type stubs name what the module has, no more and
no less, and help() shows a docstring for everything public."""

import ast
import inspect
import pathlib
import pydoc

import formwright


def stub_names():
    """The names the stub declares at the top (type aliases aside) and in Run."""
    stub = pathlib.Path(formwright.__file__).with_name("__init__.pyi")
    top, members = set(), set()
    for node in ast.parse(stub.read_text()).body:
        if isinstance(node, ast.ClassDef):
            top.add(node.name)
            for item in node.body:
                if isinstance(item, ast.FunctionDef):
                    members.add(item.name)
                elif isinstance(item, ast.AnnAssign):
                    members.add(item.target.id)
        elif isinstance(node, ast.FunctionDef):
            top.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            top.add(node.target.id)
    return top, members


def test_the_stubs_name_what_the_module_has():
    top, members = stub_names()
    assert top == set(formwright.__all__) | {"__all__"}
    public = {name for name in dir(formwright.Run) if not name.startswith("_")}
    assert members - {"__init__", "__copy__", "__deepcopy__"} == public


def test_everything_public_says_what_it_does():
    for name in formwright.__all__:
        value = getattr(formwright, name)
        if callable(value):
            assert inspect.getdoc(value), name
    for name in dir(formwright.Run):
        if not name.startswith("_"):
            assert inspect.getdoc(getattr(formwright.Run, name)), f"Run.{name}"
    text = pydoc.render_doc(formwright, renderer=pydoc.plaintext)
    for words in ("class Run", "step(", "load(", "Ctrl-C", "population file"):
        assert words in text, words
