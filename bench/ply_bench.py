"""matrix3d apply on a binary PLY file against `cat FILE > /dev/null`, and the
tool's memory on a PLY file of any size through a pipe.

    ply_bench.py TOOL [repetitions]      # speed: 10 M vertices, float x y z + uchar rgb
    ply_bench.py TOOL --memory [GB]      # max RSS on a GB-sized file from a pipe
    ply_bench.py TOOL --memory-ascii [GB]   # the same for an ascii file

Speed: the file (150 MB, in the page cache after a first read of each) is
mapped to /dev/null and copied by cat to /dev/null, the two runs of each
repetition in a random order; medians of the wall times and their ratio.
Memory: a generator (this script) writes the header and then the same block
of vertices again and again into the tool's standard input; the tool's
output goes to /dev/null; its peak resident memory is VmHWM of
/proc/PID/status, read while it runs (wait4's ru_maxrss would count the
forked Python it was started from).
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import numpy as np

POSE = "0.36 0.48 -0.8\n-0.8 0.6 0\n0.48 0.64 0.6\n1.5 -2 3.25\n"
VERTEX = np.dtype([("x", "<f4"), ("y", "<f4"), ("z", "<f4"),
                   ("red", "u1"), ("green", "u1"), ("blue", "u1")])


def header(count, fmt="binary_little_endian"):
    return (f"ply\nformat {fmt} 1.0\ncomment ply_bench\n"
            f"element vertex {count}\nproperty float x\nproperty float y\nproperty float z\n"
            "property uchar red\nproperty uchar green\nproperty uchar blue\nend_header\n").encode()


def vertices(count, seed=7):
    rng = np.random.default_rng(seed)
    v = np.zeros(count, dtype=VERTEX)
    for k in "xyz":
        v[k] = rng.uniform(-100, 100, count)
    for k in ("red", "green", "blue"):
        v[k] = rng.integers(0, 256, count)
    return v


def timed(command, stdin=None):
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        subprocess.run(command, stdout=null, stdin=stdin, check=True)
        return time.perf_counter() - start


def speed(tool, repetitions):
    count = 10_000_000
    with tempfile.TemporaryDirectory() as work:
        ply = os.path.join(work, "cloud.ply")
        pose = os.path.join(work, "pose.txt")
        with open(pose, "w") as f:
            f.write(POSE)
        with open(ply, "wb") as f:
            f.write(header(count))
            vertices(count).tofile(f)
        runs = {"matrix3d apply": [tool, "apply", pose, ply], "cat": ["cat", ply]}
        for command in runs.values():
            timed(command)  # the file in the page cache, the programs loaded
        times = {name: [] for name in runs}
        for _ in range(repetitions):
            order = list(runs)
            random.shuffle(order)
            for name in order:
                times[name].append(timed(runs[name]))
        size = os.path.getsize(ply)
    print(f"binary_little_endian PLY, {count} vertices (float x y z, uchar rgb), "
          f"{size / 1e6:.0f} MB; {repetitions} repetitions, interleaved")
    print(f"{'program':<16}{'median ms':>10}{'min':>9}{'max':>9}")
    for name, t in times.items():
        print(f"{name:<16}{1e3 * statistics.median(t):>10.1f}{1e3 * min(t):>9.1f}"
              f"{1e3 * max(t):>9.1f}")
    ratio = statistics.median(times["matrix3d apply"]) / statistics.median(times["cat"])
    print(f"ratio apply / cat: {ratio:.2f} (target <= 1.5)")


def memory(tool, gigabytes, ascii=False):
    v = vertices(1 << 16)  # about 1 MB of them, written again and again
    if ascii:
        block = "".join(f"{x!r} {y!r} {z!r} {r} {g} {b}\n"
                        for x, y, z, r, g, b in v.tolist()).encode()
    else:
        block = v.tobytes()
    fmt = "ascii" if ascii else "binary_little_endian"
    blocks = int(gigabytes * 1e9) // len(block)
    count = blocks * len(v)
    with tempfile.TemporaryDirectory() as work:
        pose = os.path.join(work, "pose.txt")
        with open(pose, "w") as f:
            f.write(POSE)
        with open(os.devnull, "wb") as null:
            start = time.perf_counter()
            child = subprocess.Popen([tool, "apply", pose], stdin=subprocess.PIPE, stdout=null)
            peak = [0]
            watcher = threading.Thread(target=watch, args=(child, peak))
            watcher.start()
            child.stdin.write(header(count, fmt))
            for _ in range(blocks):
                child.stdin.write(block)
            child.stdin.close()
            status = child.wait()
            seconds = time.perf_counter() - start
            watcher.join()
    size = len(header(count, fmt)) + blocks * len(block)
    print(f"{fmt} PLY through a pipe: {size / 1e9:.2f} GB, {count} vertices, "
          f"{seconds:.1f} s, exit status {status}")
    print(f"peak resident memory of matrix3d apply (VmHWM): {peak[0] / 1024:.1f} MiB")


def watch(child, peak):
    """The child's VmHWM (KiB) into peak[0], every 20 ms while it runs."""
    while child.poll() is None:
        try:
            with open(f"/proc/{child.pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak[0] = max(peak[0], int(line.split()[1]))
        except OSError:
            break
        time.sleep(0.02)


def main():
    tool = sys.argv[1]
    if len(sys.argv) > 2 and sys.argv[2] in ("--memory", "--memory-ascii"):
        memory(tool, float(sys.argv[3]) if len(sys.argv) > 3 else 10,
               ascii=sys.argv[2] == "--memory-ascii")
    else:
        speed(tool, int(sys.argv[2]) if len(sys.argv) > 2 else 11)


if __name__ == "__main__":
    main()
