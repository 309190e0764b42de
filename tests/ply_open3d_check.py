"""matrix3d apply on PLY files, read back by Open3D (an independent reader).

For ascii, binary little- and big-endian files with float and double x y z,
normals, colours, a custom property and faces: Open3D reads every file the
tool writes, its positions, normals and colours are those of the tool's
file (read here with numpy), and Open3D's own transform of the input agrees
with the tool's within float rounding.

    python3 ply_open3d_check.py MATRIX3D-TOOL
"""

import os
import subprocess
import sys
import tempfile

import numpy as np
import open3d as o3d

FORMATS = {"ascii": None, "binary_little_endian": "<", "binary_big_endian": ">"}
# The rows of the block, then the translation, as a matrix file holds them.
RIGID = np.array([[0.36, 0.48, -0.8], [-0.8, 0.6, 0.0], [0.48, 0.64, 0.6], [2.5, -1.0, 0.25]])
SHEARED = np.array([[2.0, 0.5, 0.0], [0.0, 1.5, 0.0], [0.25, 0.0, 3.0], [4400000, -7, 12.5]])


def fields(double):
    coordinate = "f8" if double else "f4"
    return [("x", coordinate), ("y", coordinate), ("label", "u2"), ("z", coordinate),
            ("nx", "f4"), ("ny", "f4"), ("nz", "f4"),
            ("red", "u1"), ("green", "u1"), ("blue", "u1")]


PLY_TYPES = {"f4": "float", "f8": "double", "u2": "ushort", "u1": "uchar"}


def cloud(count, double, seed):
    rng = np.random.default_rng(seed)
    v = np.zeros(count, dtype=fields(double))
    centre = np.array([500000.0, 4.4e6, 120.0]) if double else np.zeros(3)
    p = centre + rng.normal(scale=300.0, size=(count, 3))
    for k, name in enumerate("xyz"):
        v[name] = p[:, k]
    n = rng.normal(size=(count, 3))
    n /= np.linalg.norm(n, axis=1, keepdims=True)
    for k, name in enumerate(["nx", "ny", "nz"]):
        v[name] = n[:, k]
    for name in ["red", "green", "blue", "label"]:
        v[name] = rng.integers(0, 256, count)
    return v


def ply_bytes(vertices, fmt):
    order = FORMATS[fmt]
    descr = [(name, vertices.dtype[name].str[1:]) for name in vertices.dtype.names]
    header = ["ply", f"format {fmt} 1.0", "comment written by ply_open3d_check",
              f"element vertex {len(vertices)}"]
    header += [f"property {PLY_TYPES[t]} {name}" for name, t in descr]
    faces = [(i, i + 1, i + 2) for i in range(0, len(vertices) - 2, 3)]
    header += [f"element face {len(faces)}", "property list uchar int vertex_indices",
               "end_header"]
    out = ("\n".join(header) + "\n").encode()
    if order is None:
        lines = []
        for r in vertices:
            lines.append(" ".join(repr(float(r[name])) if t.startswith("f") else str(int(r[name]))
                                  for name, t in descr))
        lines += [f"3 {a} {b} {c}" for a, b, c in faces]
        return out + ("\n".join(lines) + "\n").encode()
    body = vertices.astype([(name, order + t) for name, t in descr]).tobytes()
    face = np.zeros(len(faces), dtype=[("n", "u1"), ("v", order + "i4", 3)])
    face["n"] = 3
    face["v"] = np.array(faces, dtype=np.int64).reshape(-1, 3)
    return out + body + face.tobytes()


def read_vertices(data, double):
    """The vertex records of a PLY file of the layout `fields` (numpy alone)."""
    end = data.index(b"end_header\n") + len(b"end_header\n")
    header = data[:end].decode().splitlines()
    fmt = header[1].split()[1]
    assert sum(line.startswith("comment matrix3d apply: ") for line in header) == 1, header
    count = int(next(line for line in header if line.startswith("element vertex")).split()[2])
    descr = fields(double)
    if FORMATS[fmt] is None:
        rows = data[end:].decode().splitlines()[:count]
        v = np.zeros(count, dtype=descr)
        table = np.array([[float(w) for w in row.split()] for row in rows])
        for k, (name, _) in enumerate(descr):
            v[name] = table[:, k]
        return v
    return np.frombuffer(data, dtype=[(n, FORMATS[fmt] + t) for n, t in descr], count=count,
                         offset=end)


def check(tool, work, fmt, double, matrix, seed):
    vertices = cloud(2000, double, seed)
    source = os.path.join(work, f"in-{fmt}-{double}.ply")
    target = os.path.join(work, f"out-{fmt}-{double}.ply")
    transform = os.path.join(work, "transform.txt")
    with open(source, "wb") as f:
        f.write(ply_bytes(vertices, fmt))
    np.savetxt(transform, matrix, fmt="%.17g")
    with open(target, "wb") as f:
        subprocess.run([tool, "apply", transform, source], stdout=f, check=True)
    with open(target, "rb") as f:
        tool_vertices = read_vertices(f.read(), double)
    what = f"{fmt}, {'double' if double else 'float'}"

    # Open3D holds doubles: a float the tool writes as text (without loss:
    # its shortest decimals) reads back as that float once rounded to one.
    theirs = o3d.io.read_point_cloud(target)
    mine = np.stack([tool_vertices[k].astype(np.float64) for k in "xyz"], axis=1)
    assert len(theirs.points) == len(vertices), what
    positions = np.asarray(theirs.points)
    if not double:
        positions = positions.astype(np.float32).astype(np.float64)
    assert np.array_equal(positions, mine), what + ": positions"
    normals = np.stack([tool_vertices[k].astype(np.float64) for k in ["nx", "ny", "nz"]], axis=1)
    read = np.asarray(theirs.normals).astype(np.float32).astype(np.float64)
    assert np.array_equal(read, normals), what + ": normals"
    colours = np.stack([vertices[k] for k in ["red", "green", "blue"]], axis=1) / 255.0
    assert np.array_equal(np.asarray(theirs.colors), colours), what + ": colours"

    # Open3D's own map of the input: within the rounding of float arithmetic
    # (of the offsets from the origin, for doubles).
    # The transform as the tool holds it: its numbers rounded to float.
    matrix = matrix.astype(np.float32).astype(np.float64)
    given = o3d.io.read_point_cloud(source)
    h = np.eye(4)
    h[:3, :3] = matrix[:3]
    h[:3, 3] = matrix[3]
    given.transform(h)
    p = np.asarray(o3d.io.read_point_cloud(source).points)
    offset = p - np.round(p[0]) if double else p
    scale = np.abs(offset) @ np.abs(matrix[:3]).T + (0 if double else np.abs(matrix[3]))
    off = np.abs(np.asarray(given.points) - mine)
    assert np.all(off <= 4 * 2.0**-24 * scale + 1e-9 * np.abs(mine)), (
        what + f": positions off by up to {off.max()}")
    if np.allclose(matrix[:3] @ matrix[:3].T, np.eye(3)):
        # Open3D turns normals by the rotation (for a rigid block the
        # inverse transpose is the block).
        error = np.abs(np.asarray(given.normals) - normals)
        assert np.all(error <= 4 * 2.0**-24 * 3), what + f": normals off by up to {error.max()}"
    print(f"{what}: Open3D reads the tool's file; positions agree with Open3D's map to "
          f"{off.max():.3g}")


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        seed = 1
        for fmt in FORMATS:
            for double in (False, True):
                for matrix in (RIGID, SHEARED):
                    check(tool, work, fmt, double, matrix, seed)
                    seed += 1


if __name__ == "__main__":
    main()
