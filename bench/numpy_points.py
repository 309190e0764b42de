"""numpy's form of mapping points, timed as the array benchmarks are:
pts @ R.T + t on float32 arrays of 1000 and 100000 points (N x 3, the same
packed x y z memory), with timeit, one repetition per run of the median.
Writes a Google Benchmark style JSON file (points/<size>/numpy) for
bench/table.py. Usage: numpy_points.py OUT.json [repetitions]"""
import json
import sys
import timeit

import numpy


def main(path, repetitions):
    rng = numpy.random.default_rng(7)
    pose = numpy.array([[0.36, -0.8, 0.48, 1.5], [0.48, 0.6, 0.64, -2.0],
                        [-0.8, 0.0, 0.6, 3.25]], dtype=numpy.float32)
    r, t = pose[:, :3], pose[:, 3]
    runs = []
    for size in (1000, 100000):
        pts = rng.uniform(-100, 100, (size, 3)).astype(numpy.float32)
        timer = timeit.Timer(lambda: pts @ r.T + t)
        number, _ = timer.autorange()
        for _ in range(repetitions):
            seconds = timer.timeit(number) / number
            runs.append({"run_type": "iteration", "run_name": f"points/{size}/numpy",
                         "real_time": seconds * 1e9, "time_unit": "ns",
                         "items_per_second": size / seconds})
    with open(path, "w") as f:
        json.dump({"benchmarks": runs}, f)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5)
