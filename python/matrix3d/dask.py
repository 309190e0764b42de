"""matrix3d on dask arrays: the same bytes as one process, chunk by chunk.

    >>> from dask.distributed import Client
    >>> client = Client("tcp://scheduler-address:8786")   # or a LocalCluster
    >>> mapped = matrix3d.dask.apply_points(t, points)     # points: dask.array (N, 3) float32
    >>> mapped.compute()

Each chunk is mapped by matrix3d.apply_points in the worker that holds it;
what a task carries besides its chunk is the transform, pickled as its 64
bytes (Transform.to_bytes). Chunks must hold whole points: the array is
rechunked to one chunk along the coordinate axis if it is not so already.
"""

import numpy as np

from . import _matrix3d
from ._matrix3d import Transform

__all__ = ["apply_points", "apply_directions", "apply_vectors"]


def _map(function, width, transform, array):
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
    if array.dtype != np.float32:
        array = array.astype(np.float32)
    if len(array.chunks[1]) != 1:
        array = array.rechunk({1: width})
    return array.map_blocks(_block, function, transform, dtype=np.float32,
                            meta=np.empty((0, width), np.float32))


def _block(block, function, transform):
    return getattr(_matrix3d, function)(transform, block)


def apply_points(transform, array):
    """apply_points(transform, array) -> dask.array.Array

    matrix3d.apply_points on each chunk of a dask array of shape (N, 3):
    lazily, the same bytes as the one-process call. Other dtypes are
    converted to float32 first (array.astype), as apply_points converts.
    """
    return _map("apply_points", 3, transform, array)


def apply_directions(transform, array):
    """apply_directions(transform, array) -> dask.array.Array

    matrix3d.apply_directions on each chunk of a dask array of shape (N, 3).
    """
    return _map("apply_directions", 3, transform, array)


def apply_vectors(transform, array):
    """apply_vectors(transform, array) -> dask.array.Array

    matrix3d.apply_vectors on each chunk of a dask array of shape (N, 4).
    """
    return _map("apply_vectors", 4, transform, array)
