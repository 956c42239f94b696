"""The module as a user meets it: help() on everything, type stubs that match it, and an import
that needs no GL."""

import ast
import inspect
import os
import pathlib
import subprocess
import sys

import gelva2d
import pytest

PACKAGE = pathlib.Path(gelva2d.__file__).parent


def public_names(namespace):
    return {name for name in dir(namespace) if not name.startswith("_")}


def stub_names():
    """What gelva2d/__init__.pyi declares: module names, and each class's members."""
    tree = ast.parse((PACKAGE / "__init__.pyi").read_text())
    module, classes = set(), {}
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            module.add(node.name)
            classes[node.name] = {n.name for n in node.body if isinstance(n, ast.FunctionDef)} | {
                n.target.id for n in node.body if isinstance(n, ast.AnnAssign)}
        elif isinstance(node, ast.FunctionDef):
            module.add(node.name)
        elif isinstance(node, ast.AnnAssign) and not node.target.id.startswith("_"):
            module.add(node.target.id)
    return module, classes


def test_the_stubs_declare_what_the_module_has():
    module, classes = stub_names()
    assert module == set(gelva2d.__all__)
    for name in ("Scene", "Body"):
        assert classes[name] == public_names(getattr(gelva2d, name)), name
    exception_attributes = {"message", "file", "line", "column", "key", "__init__"}
    assert classes["SceneError"] == exception_attributes
    error = gelva2d.SceneError("m", file="f", line=1, column=2)
    assert all(hasattr(error, a) for a in exception_attributes)


def test_the_module_has_the_projects_version():
    printed = subprocess.run([os.environ["GELVA2D_SIM"], "--version"], capture_output=True,
                             text=True, check=True).stdout
    assert printed == f"gelva2d-sim {gelva2d.__version__}\n"
    assert gelva2d.__version__.count(".") == 2


def documented():
    yield "gelva2d", gelva2d
    for name in gelva2d.__all__:
        value = getattr(gelva2d, name)
        if inspect.isclass(value) or callable(value):
            yield name, value
        if inspect.isclass(value):
            for member in sorted(m for m in vars(value) if not m.startswith("_")):
                yield f"{name}.{member}", getattr(value, member)


@pytest.mark.parametrize("name,value", list(documented()), ids=[n for n, _ in documented()])
def test_everything_public_has_a_docstring(name, value):
    doc = inspect.getdoc(value) or ""
    # pybind11 starts a function's docstring with its signature: the words come after it.
    signature = name.split(".")[-1] + "("
    words = "\n".join(line for line in doc.splitlines() if not line.startswith(signature))
    assert len(words.split()) >= 5, f"{name} has no docstring of its own"


def test_help_presents_the_classes_as_gelva2ds():
    text = subprocess.run([sys.executable, "-c", "import gelva2d; help(gelva2d)"],
                          capture_output=True, text=True, check=True,
                          env={"PAGER": "cat", "PYTHONPATH": str(PACKAGE.parent)}).stdout
    assert "load_scene(path: os.PathLike) -> gelva2d.Scene" in text
    assert "gelva2d._core" not in text


def test_gelva2d_steps_without_loading_the_gl_libraries():
    needed = subprocess.run(["readelf", "-d", next(PACKAGE.glob("_core.*.so"))],
                            capture_output=True, text=True, check=True).stdout
    libraries = [line.split("[")[1].split("]")[0]
                 for line in needed.splitlines() if "(NEEDED)" in line]
    gl_or_x = ("libGL", "libEGL", "libOpenGL", "libX")
    assert libraries and not [name for name in libraries if name.startswith(gl_or_x)]
    script = ("import sys, gelva2d\n"
              "gelva2d.load_scene(gelva2d.SCENES_DIR + '/demo.toml').step(5)\n"
              "print(sorted(m for m in sys.modules if m.startswith('gelva2d')))\n")
    loaded = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                            check=True).stdout
    assert "gelva2d._pictures" not in loaded and "gelva2d._core" in loaded
