"""matrix3d on dask arrays: the same bytes as one process, chunk by chunk.

    >>> from dask.distributed import Client
    >>> client = Client("tcp://scheduler-address:8786")   # or a LocalCluster
    >>> mapped = matrix3d.dask.apply_points(t, points)     # points: dask.array (N, 3) float32
    >>> mapped.compute()

Each chunk is mapped by matrix3d.apply_points in the worker that holds it;
what a task carries besides its chunk is the transform, pickled as its 64
bytes (Transform.to_bytes). Chunks must hold whole points: the array is
rechunked to one chunk along the coordinate axis if it is not so already.
float64 points are mapped in float64 from one origin for the whole array
(origin=, or else the whole array's first finite point rounded, as
matrix3d.points_origin gives it, found once before the map), so that the
bits do not depend on the chunks.
"""

import numpy as np

from . import _matrix3d
from ._matrix3d import Transform

__all__ = ["apply_points", "apply_directions", "apply_normals", "apply_vectors"]


def _map(function, width, transform, array, dtype=np.float32, **keywords):
    # The function goes to the workers by name (a pybind11 function does
    # not pickle); the transform as its 64 bytes.
    import dask.array as da

    if not isinstance(transform, Transform):
        raise TypeError("transform must be a matrix3d.Transform, not " + type(transform).__name__)
    if not isinstance(array, da.Array):
        raise TypeError("array must be a dask.array.Array, not " + type(array).__name__)
    if array.ndim != 2 or array.shape[1] != width:
        raise ValueError(
            "array must have shape (N, %d), not %s" % (width, tuple(array.shape))
        )
    if array.dtype != dtype:
        array = array.astype(dtype)
    if len(array.chunks[1]) != 1:
        array = array.rechunk({1: width})
    return array.map_blocks(_block, function, transform, dtype=dtype,
                            meta=np.empty((0, width), dtype), **keywords)


def _block(block, function, transform, **keywords):
    return getattr(_matrix3d, function)(transform, block, **keywords)


def _origin(array):
    """points_origin of the whole array: its chunks in order, computed one
    at a time until one holds a finite point (most often the first)."""
    for k in range(array.numblocks[0]):
        block = np.asarray(array.blocks[k, 0].compute())
        if np.isfinite(block).all(axis=1).any():
            return _matrix3d.points_origin(block)
    return _matrix3d.points_origin(np.empty((0, 3)))


def apply_points(transform, array, origin=None):
    """apply_points(transform, array, origin=None) -> dask.array.Array

    matrix3d.apply_points on each chunk of a dask array of shape (N, 3):
    lazily, the same bytes as the one-process call. float64 points are
    mapped in float64 from one origin (origin=, or else the whole array's
    first finite point, rounded: the origin of the one-process call); other
    dtypes are converted to float32 first (array.astype), as apply_points
    converts.
    """
    import dask.array as da

    if isinstance(array, da.Array) and array.dtype == np.float64:
        if array.ndim == 2 and array.shape[1] == 3 and len(array.chunks[1]) != 1:
            array = array.rechunk({1: 3})
        if origin is None and array.ndim == 2 and array.shape[1] == 3:
            origin = _origin(array)
        return _map("apply_points", 3, transform, array, np.float64,
                    origin=None if origin is None else tuple(float(x) for x in origin))
    if origin is not None:
        raise TypeError("origin is for float64 points, not " + str(getattr(array, "dtype", type(array))))
    return _map("apply_points", 3, transform, array)


def apply_directions(transform, array):
    """apply_directions(transform, array) -> dask.array.Array

    matrix3d.apply_directions on each chunk of a dask array of shape (N, 3).
    """
    return _map("apply_directions", 3, transform, array)


def apply_normals(transform, array):
    """apply_normals(transform, array) -> dask.array.Array

    matrix3d.apply_normals on each chunk of a dask array of shape (N, 3).
    """
    return _map("apply_normals", 3, transform, array)


def apply_vectors(transform, array):
    """apply_vectors(transform, array) -> dask.array.Array

    matrix3d.apply_vectors on each chunk of a dask array of shape (N, 4).
    """
    return _map("apply_vectors", 4, transform, array)
