"""A CSV point table through a transform: `matrix3d apply` against pandas
(read_csv, the x y z columns mapped with numpy in float32, to_csv), as a
user would pick either. 1 M rows of x,y,z (cm digits) and three integer
columns, made once; each repetition runs both, in an order that alternates,
pinned to one core (taskset -c CPU); medians, min and max of the wall
times, and the ratio of the medians. Both outputs are checked to hold the
same rows (the images within float rounding, the other columns as they
came).

Usage: /usr/bin/python3 bench/csv_vs_pandas.py MATRIX3D [repetitions] [cpu]"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy

PANDAS = r"""
import sys
import numpy, pandas
rows = numpy.loadtxt(sys.argv[1], dtype=numpy.float32)
a, b = rows[:3, :], rows[3, :]
table = pandas.read_csv(sys.argv[2])
xyz = table[["x", "y", "z"]].to_numpy(dtype=numpy.float32)
table[["x", "y", "z"]] = xyz @ a.T + b
table.to_csv(sys.argv[3], index=False)
"""


def make_table(path, rows):
    rng = numpy.random.default_rng(3)
    x = rng.integers(-100000, 100000, rows) / 100
    y = rng.integers(-100000, 100000, rows) / 100
    z = rng.integers(0, 10000, rows) / 100
    extra = rng.integers(0, 65536, (rows, 3))
    with open(path, "w") as f:
        f.write("x,y,z,intensity,return_number,classification\n")
        for k in range(rows):
            f.write("%.2f,%.2f,%.2f,%d,%d,%d\n" % (x[k], y[k], z[k], *extra[k]))


def timed(command, cpu):
    start = time.perf_counter()
    subprocess.run(["taskset", "-c", str(cpu)] + command, check=True,
                   stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def main(tool, repetitions, cpu):
    work = tempfile.mkdtemp()
    table, pose = os.path.join(work, "points.csv"), os.path.join(work, "pose.txt")
    ours, theirs = os.path.join(work, "ours.csv"), os.path.join(work, "pandas.csv")
    script = os.path.join(work, "pandas_map.py")
    with open(script, "w") as f:
        f.write(PANDAS)
    with open(pose, "w") as f:
        subprocess.run([tool, "identity", "--rotate", "0.3", "-0.2", "1", "30", "--translate",
                        "500.25", "-20", "3"], check=True, stdout=f)
    make_table(table, 1000000)
    runs = {"matrix3d apply": [], "pandas": []}
    commands = {"matrix3d apply": ["sh", "-c", f'"{tool}" apply "{pose}" "{table}" > "{ours}"'],
                "pandas": ["/usr/bin/python3", script, pose, table, theirs]}
    for r in range(repetitions):
        order = list(commands) if r % 2 == 0 else list(reversed(commands))
        for name in order:
            runs[name].append(timed(commands[name], cpu))
    a = numpy.loadtxt(ours, delimiter=",", skiprows=1)
    b = numpy.loadtxt(theirs, delimiter=",", skiprows=1)
    assert a.shape == b.shape == (1000000, 6), (a.shape, b.shape)
    assert (a[:, 3:] == b[:, 3:]).all()
    assert numpy.abs(a[:, :3] - b[:, :3]).max() < 1e-3
    print(f"1000000 rows x,y,z + 3 columns ({os.path.getsize(table) / 2**20:.1f} MiB), "
          f"{repetitions} repetitions, cpu {cpu}")
    print(f"{'tool':16} {'median s':>9} {'min':>7} {'max':>7}")
    for name, times in runs.items():
        print(f"{name:16} {statistics.median(times):9.3f} {min(times):7.3f} {max(times):7.3f}")
    ratio = statistics.median(runs["matrix3d apply"]) / statistics.median(runs["pandas"])
    print(f"matrix3d / pandas: {ratio:.3f} (target <= 0.25)")
    for path in (table, pose, ours, theirs, script):
        os.remove(path)
    os.rmdir(work)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5,
         int(sys.argv[3]) if len(sys.argv) > 3 else 13)
