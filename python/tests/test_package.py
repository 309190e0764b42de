"""The package as users see it: stubs that match the module, docstrings,
and the layout pip and the Debian package install."""

import ast
import inspect
import os
import subprocess
import sys

import pytest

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


def test_dask_submodule_loads_on_first_use():
    # In a fresh interpreter: import matrix3d leaves dask alone, and
    # matrix3d.dask then works without an import of its own.
    script = """
import sys
import numpy as np
import matrix3d
assert "dask" not in sys.modules and "matrix3d.dask" not in sys.modules
assert "dask" in dir(matrix3d)
apply_points = matrix3d.dask.apply_points
assert sys.modules["matrix3d.dask"] is matrix3d.dask
try:
    import dask.array as da
except ImportError:
    sys.exit(0)
t = matrix3d.Transform.from_axis_angle((0, 0, 1), 90).with_translation(1, 2, 3)
points = np.arange(30, dtype=np.float32).reshape(10, 3)
mapped = apply_points(t, da.from_array(points, chunks=(4, 3))).compute(scheduler="synchronous")
assert mapped.tobytes() == matrix3d.apply_points(t, points).tobytes()
"""
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    with pytest.raises(AttributeError, match="no_such_name"):
        matrix3d.no_such_name
