"""Exact single-precision 3-D affine transforms: the Matrix3D C library.

Every result has the bits of the C library and of the ``matrix3d`` tool, on
every platform: each product and sum is rounded to float32 in one fixed
order, with no fused multiply-add.

    >>> import numpy as np, matrix3d
    >>> t = matrix3d.Transform.translation(1, 2, 3) @ matrix3d.Transform.from_axis_angle((0, 0, 1), 90)
    >>> matrix3d.apply_points(t, np.array([[1, 0, 0]], dtype=np.float32))
    array([[1., 3., 3.]], dtype=float32)

A Transform holds H, the 4x4 homogeneous matrix of y = A.x + b; arrays hold
H in row-major order (``Transform(h)``, ``as_matrix()``). ``a @ b`` applies
b first, then a. The array functions take float32 arrays in C order without
copying them and release the GIL; float64 points keep their precision far
from zero (mapped from a local origin, in float64); ``matrix3d.dask`` maps
dask arrays.
"""

from ._matrix3d import (
    VERSION,
    MatrixFileError,
    Transform,
    apply_directions,
    apply_normals,
    apply_points,
    apply_vectors,
    compose_many,
    draw_svg,
    file_format,
    points_origin,
    sin_cos,
    sin_cos_radians,
)

__version__ = VERSION

# Submodules loaded on first use, so that `import matrix3d` does not import
# what they need (dask) and `matrix3d.dask` works without its own import.
_SUBMODULES = ("dask",)

__all__ = [
    "MatrixFileError",
    "Transform",
    "apply_directions",
    "apply_normals",
    "apply_points",
    "apply_vectors",
    "compose_many",
    "draw_svg",
    "file_format",
    "points_origin",
    "sin_cos",
    "sin_cos_radians",
]


def __getattr__(name):
    if name in _SUBMODULES:
        import importlib

        return importlib.import_module("." + name, __name__)
    raise AttributeError("module %r has no attribute %r" % (__name__, name))


def __dir__():
    return sorted(set(globals()) | set(_SUBMODULES))
