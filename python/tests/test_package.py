"""The package as users see it: stubs that match the module, docstrings,
and the layout pip and the Debian package install."""

import ast
import inspect
import os

import matrix3d
from matrix3d import Transform, _matrix3d


def stub_names():
    path = os.path.join(os.path.dirname(_matrix3d.__file__), "_matrix3d.pyi")
    tree = ast.parse(open(path).read())
    functions = {n.name for n in tree.body if isinstance(n, ast.FunctionDef)}
    classes = {n.name: {m.name for m in n.body if isinstance(m, ast.FunctionDef)}
               for n in tree.body if isinstance(n, ast.ClassDef)}
    return functions, classes


def test_stubs_name_what_the_module_defines():
    functions, classes = stub_names()
    module_functions = {n for n, v in vars(_matrix3d).items() if callable(v) and not inspect.isclass(v)}
    assert functions == module_functions
    assert set(classes) == {"Transform", "MatrixFileError"}
    methods = {n for n in vars(Transform) if not n.startswith("_") or n in classes["Transform"]}
    methods -= {"__doc__", "__module__", "__dict__", "__weakref__", "__setstate__", "__getstate__"}
    assert classes["Transform"] == methods


def test_every_public_name_says_what_it_does():
    for name in matrix3d.__all__:
        doc = getattr(matrix3d, name).__doc__
        assert doc and len(doc.split()) >= 6, name
    for name in vars(Transform):
        if not name.startswith("_"):
            member = getattr(Transform, name)
            assert member.__doc__ and name in member.__doc__.splitlines()[0], name
    assert os.path.exists(os.path.join(os.path.dirname(matrix3d.__file__), "py.typed"))
