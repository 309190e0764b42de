"""Benchmarks of the Python package (not tests): median of five runs.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py [--points N] [--dask]

1. apply_points on N float32 points (default 10 million) against numpy's
   `pts @ R.T + t` in float32 and scipy's Rotation.apply (float64 inside)
   plus the translation;
2. compose_many on a million matrices against numpy's matmul;
3. the cost of one call on one point, and of one product `a @ b`;
4. with --dask: throughput of matrix3d.dask.apply_points on a
   distributed.LocalCluster of 2 worker processes (one thread each), the
   points made and kept on the workers, against apply_points in one process.
"""

import argparse
import statistics
import time
import timeit

import numpy as np

import matrix3d
import matrix3d.dask


def median_seconds(run, repeat=5):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def arrays(count):
    rng = np.random.default_rng(26)
    points = rng.standard_normal((count, 3)).astype(np.float32)
    t = matrix3d.Transform.from_euler("ZYX", (30, -10, 5)) @ matrix3d.Transform.translation(1, 2, 3)
    return t, points


def bench_points(count):
    from scipy.spatial.transform import Rotation

    t, points = arrays(count)
    h = t.as_matrix()
    r, shift = np.ascontiguousarray(h[:3, :3]), np.ascontiguousarray(h[:3, 3])
    out = np.empty_like(points)
    rotation = Rotation.from_matrix(r.astype(np.float64))
    rows = [
        ("matrix3d.apply_points(t, pts, out=out)", lambda: matrix3d.apply_points(t, points, out=out)),
        ("matrix3d.apply_points(t, pts)", lambda: matrix3d.apply_points(t, points)),
        ("numpy pts @ R.T + t (float32)", lambda: points @ r.T + shift),
        ("scipy Rotation.apply(pts) + t", lambda: rotation.apply(points) + shift),
    ]
    times = [(name, median_seconds(run)) for name, run in rows]
    numpy_time = times[2][1]
    print("%d float32 points, median of 5" % count)
    print("| call | ms | points/s | / numpy |")
    print("|---|---:|---:|---:|")
    for name, seconds in times:
        print("| `%s` | %.1f | %.3g | %.2f |" % (name, 1e3 * seconds, count / seconds, seconds / numpy_time))


def bench_products(count):
    rng = np.random.default_rng(27)
    a = rng.standard_normal((count, 4, 4)).astype(np.float32)
    b = rng.standard_normal((count, 4, 4)).astype(np.float32)
    out = np.empty_like(a)
    parent = matrix3d.Transform(a[0])
    rows = [
        ("matrix3d.compose_many(a, b, out=out)", lambda: matrix3d.compose_many(a, b, out=out)),
        ("matrix3d.compose_many(parent, b, out=out)", lambda: matrix3d.compose_many(parent, b, out=out)),
        ("numpy np.matmul(a, b, out=out) (float32)", lambda: np.matmul(a, b, out=out)),
    ]
    times = [(name, median_seconds(run)) for name, run in rows]
    print("\n%d products of 4x4 float32 matrices, median of 5" % count)
    print("| call | ms | / numpy |")
    print("|---|---:|---:|")
    for name, seconds in times:
        print("| `%s` | %.1f | %.2f |" % (name, 1e3 * seconds, seconds / times[-1][1]))


def bench_overhead():
    t, points = arrays(1)
    out = np.empty_like(points)
    a, b = t, t.inverse()
    number = 200_000
    rows = [
        ("apply_points(t, one_point, out=out)", lambda: matrix3d.apply_points(t, points, out=out)),
        ("apply_points(t, one_point)", lambda: matrix3d.apply_points(t, points)),
        ("a @ b", lambda: a @ b),
        ("numpy one_point @ R.T + t", lambda: points @ t.as_matrix()[:3, :3].T),
    ]
    print("\none call, median of 5 x %d calls" % number)
    print("| call | us |")
    print("|---|---:|")
    for name, run in rows:
        best = statistics.median(timeit.repeat(run, number=number, repeat=5)) / number
        print("| `%s` | %.3f |" % (name, 1e6 * best))


def bench_dask(count):
    import dask.array as da
    import distributed

    t, points = arrays(count)
    one = median_seconds(lambda: matrix3d.apply_points(t, points))
    del points
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       host="127.0.0.1", dashboard_address=None)
    with distributed.Client(cluster) as client:
        chunk = max(count // 10, 1)
        stored = da.random.RandomState(26).standard_normal((count, 3), chunks=(chunk, 3)).astype(np.float32)
        stored = client.persist(stored)
        distributed.wait(stored)

        def run():
            mapped = client.persist(matrix3d.dask.apply_points(t, stored))
            distributed.wait(mapped)
            del mapped

        two = median_seconds(run)
    cluster.close()
    print("\n%d points, chunks of %d, kept on the workers, median of 5" % (count, chunk))
    print("| run | s | points/s |")
    print("|---|---:|---:|")
    print("| one process, apply_points | %.3f | %.3g |" % (one, count / one))
    print("| LocalCluster, 2 worker processes | %.3f | %.3g |" % (two, count / two))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--points", type=int, default=10_000_000)
    parser.add_argument("--dask", action="store_true")
    options = parser.parse_args()
    bench_points(options.points)
    bench_products(1_000_000)
    bench_overhead()
    if options.dask:
        bench_dask(options.points)
