"""matrix3d.dask on a distributed cluster of worker processes on the
loopback address: 10 million points in many chunks, the same bytes as one
process."""

import numpy as np
import pytest

import matrix3d
import matrix3d.dask
from matrix3d import Transform

da = pytest.importorskip("dask.array")
distributed = pytest.importorskip("distributed")

POINTS = 10_000_000
CHUNK = 400_000  # 25 chunks


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       host="127.0.0.1", dashboard_address=None)
    with distributed.Client(cluster) as client:
        yield client
    cluster.close()


def test_cluster_gives_the_bytes_of_one_process(client):
    t = Transform.from_euler("ZYX", (30, -10, 5)) @ Transform.translation(1, 2, 3)
    # Made on the workers, chunk by chunk, from seeds: the same numbers
    # whatever runs them.
    points = da.random.RandomState(26).standard_normal((POINTS, 3), chunks=(CHUNK, 3)).astype(np.float32)
    mapped = matrix3d.dask.apply_points(t, points)
    assert mapped.numblocks == (POINTS // CHUNK, 1) and mapped.dtype == np.float32
    ours = mapped.compute()
    assert ours.tobytes() == matrix3d.apply_points(t, points.compute()).tobytes()
    assert len(client.scheduler_info()["workers"]) == 2


def test_directions_vectors_and_chunks_across_coordinates(client):
    t = Transform.from_axis_angle((1, 1, 0), 45) @ Transform.translation(0, 0, 7)
    values = np.arange(4 * 1000, dtype=np.float32).reshape(1000, 4)
    split = da.from_array(values, chunks=(130, 2))  # coordinates split: rechunked
    np.testing.assert_array_equal(matrix3d.dask.apply_vectors(t, split).compute(),
                                  matrix3d.apply_vectors(t, values))
    directions = da.from_array(values[:, :3].astype(np.float64), chunks=(300, 3))
    np.testing.assert_array_equal(matrix3d.dask.apply_directions(t, directions).compute(),
                                  matrix3d.apply_directions(t, values[:, :3]))
    with pytest.raises(ValueError, match=r"shape \(N, 3\)"):
        matrix3d.dask.apply_points(t, split)
    with pytest.raises(TypeError, match="dask.array"):
        matrix3d.dask.apply_points(t, values)
