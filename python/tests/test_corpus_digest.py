"""The corpus digest of tests/tools/corpus_digest.cpp, computed from Python.

The same corpus (the C tests' HardFloats streams), the same operations
through the package's functions, the same FNV-1a digests: every line must
equal the C program's (all but inverseTrig: the inverse trigonometric
functions are private to the library; doubleText: the text of doubles is
the tool's writer, which the package does not bind). The rigid inverse of any matrix is
no longer the package's (inverse() inverts scale and shear too): its line
comes from the C function through ctypes, as the plain interpolation's
NaNs do. The program is named by MATRIX3D_CORPUS_DIGEST (CI
sets it to build/tests/corpus_digest); without it the test skips.
"""

import io
import os
import subprocess

import numpy as np
import pytest

import matrix3d
from matrix3d import _matrix3d
from matrix3d import Transform
from reference import c, c_matrix, hard_floats, storage_of_c, transform_of_storage

CASES = 200000
ARRAY_MAX = 40
FNV_START = 1469598103934665603


class Digest:
    """Raw bits, and bits with every NaN counted as 0x7fc00000."""

    def __init__(self):
        self.raw = self.nan_counted = FNV_START

    def add(self, values):
        b = np.ascontiguousarray(values, dtype=np.float32).ravel().view(np.uint32)
        counted = np.where(np.isnan(b.view(np.float32)), np.uint32(0x7FC00000), b)
        self.raw = _matrix3d._fnv1a64(b.astype("<u4").tobytes(), self.raw)
        self.nan_counted = _matrix3d._fnv1a64(counted.astype("<u4").tobytes(), self.nan_counted)

    def add_doubles(self, values):
        b = np.ascontiguousarray(values, dtype=np.float64).ravel().view(np.uint64)
        counted = np.where(np.isnan(b.view(np.float64)), np.uint64(0x7FF8000000000000), b)
        self.raw = _matrix3d._fnv1a64(b.astype("<u8").tobytes(), self.raw)
        self.nan_counted = _matrix3d._fnv1a64(counted.astype("<u8").tobytes(), self.nan_counted)

    def add_text(self, text):
        self.raw = _matrix3d._fnv1a64(text, self.raw)
        self.nan_counted = _matrix3d._fnv1a64(text, self.nan_counted)

    def line(self, name):
        return "%-16s %016x %016x" % (name, self.raw, self.nan_counted)


def h_stack(storage):
    """(N, 16) matrices in the library's storage order as (N, 4, 4) H, row-major."""
    return np.ascontiguousarray(storage.reshape(-1, 4, 4).transpose(0, 2, 1))


def storage_stack(h):
    return np.ascontiguousarray(h.transpose(0, 2, 1)).reshape(-1, 16)


def python_digest():
    corpus = hard_floats(20261222, 36 * CASES).reshape(CASES, 36)
    a_storage, b_storage, vectors = corpus[:, :16], corpus[:, 16:32], corpus[:, 32:]
    a_h, b_h = h_stack(a_storage), h_stack(b_storage)
    A = [matrix3d.Transform(h) for h in a_h]
    B = [matrix3d.Transform(h) for h in b_h]
    d = {name: Digest() for name in (
        "multiply", "multiplyInv", "multiplyVector", "inverse", "fromRotation",
        "translationSet", "fileWrite", "fileRead", "fileWriteExact", "fileReadExact",
        "multiplyPoints", "multiplyDirs", "multiplyVectors", "multiplyMany", "multiplyEach",
        "sinCos", "sinCosRadians",
        "rotationSet", "rotationSetRad", "quaternionSet", "quaternionGet", "eulerSet", "eulerGet",
        "interpolate", "orthonormalize", "inverseTransform", "fromOrigin", "pointsOrigin", "normals")}

    d["multiply"].add(storage_stack(matrix3d.compose_many(a_h, b_h)))
    d["multiplyInv"].add(np.stack([_storage(a @ b) for a, b in zip(A, B)]))
    d["multiplyVector"].add(np.stack([matrix3d.apply_vectors(a, v[None, :]) for a, v in zip(A, vectors)]))
    d["inverse"].add(np.stack([_c_rigid_inverse(s) for s in a_storage]))
    rotations = [matrix3d.Transform.from_rotation_matrix(s[:9].reshape(3, 3)) for s in b_storage]
    d["fromRotation"].add(np.stack([_storage(r) for r in rotations]))
    translated = []
    for n, (r, s) in enumerate(zip(rotations, a_storage)):
        x, y, z = s[0], s[5], s[10]  # A[0][0], A[1][1], A[2][2], as numpy.float32: every bit
        translated.append(matrix3d.Transform.translation(x, y, z) if n % 3 == 1
                          else r.with_translation(x, y, z))
    d["translationSet"].add(np.stack([_storage(t) for t in translated]))
    for n in range(0, CASES, 20):
        text = A[n].to_text(exact=False)
        d["fileWrite"].add_text(text)
        d["fileRead"].add(_storage(matrix3d.Transform.read(io.BytesIO(text))))
        text = A[n].to_text()
        d["fileWriteExact"].add_text(text)
        d["fileReadExact"].add(_storage(matrix3d.Transform.read(io.BytesIO(text))))

    counts = [(n // 10) % ARRAY_MAX for n in range(0, CASES, 10)]
    stream = hard_floats(20261226, 4 * sum(counts))
    used = 0
    for n, count in zip(range(0, CASES, 10), counts):
        values = stream[used:used + 4 * count].copy()
        used += 4 * count
        points = values[:3 * count].reshape(count, 3)
        d["multiplyPoints"].add(matrix3d.apply_points(A[n], points))
        d["multiplyDirs"].add(matrix3d.apply_directions(A[n], points))
        in_place = values.reshape(count, 4)
        assert matrix3d.apply_vectors(A[n], in_place, out=in_place) is in_place
        d["multiplyVectors"].add(in_place)
        if n >= 400 and count:
            # Slot k of the C program's ring holds the latest case k mod 40.
            latest = [n - (n - k) % ARRAY_MAX for k in range(count)]
            d["multiplyMany"].add(storage_stack(matrix3d.compose_many(a_h[latest], b_h[latest])))
            d["multiplyEach"].add(storage_stack(matrix3d.compose_many(B[n], a_h[latest])))
    far_points(d, a_storage)
    angles(d)
    sampled = rotations_digest(d, a_storage, b_storage, A, B)
    # In the C program's order: A's inverse each case, then in the
    # rotations' sample those of the rotation and of the drifted one.
    for n, a in enumerate(A):
        _add_inverse(d["inverseTransform"], a)
        for t in sampled.get(n, ()):
            _add_inverse(d["inverseTransform"], t)
    return [d[name].line(name) for name in d]


def far_points(d, a_storage):
    """Every tenth case: double points (a within-1e4 float times 1024 plus any
    hard float) from their origin through F (A's block within 1e3, its
    translation within 1e6), and the hard floats as normals."""
    counts = [(n // 10) % ARRAY_MAX for n in range(0, CASES, 10)]
    stream = hard_floats(20270104, 6 * sum(counts))
    used = 0
    for n, count in zip(range(0, CASES, 10), counts):
        f, g = stream[used:used + 6 * count:2], stream[used + 1:used + 6 * count:2]
        used += 6 * count
        with np.errstate(invalid="ignore"):
            f = np.where(np.abs(f) <= np.float32(1e4), f, np.float32(0))
            points = (f.astype(np.float64) * 1024.0 + g.astype(np.float64)).reshape(count, 3)
        a = a_storage[n].reshape(4, 4)  # a[c][r] is A[c][r]
        storage = np.zeros((4, 4), np.float32)
        for col in range(4):
            for row in range(3):
                storage[col, row] = within(a[col, row], 1e6 if col == 3 else 1e3)
        storage[3, 3] = 1
        t = transform_of_storage(storage.ravel())
        origin = matrix3d.points_origin(points)
        d["pointsOrigin"].add_doubles(origin)
        try:
            d["fromOrigin"].add_doubles(matrix3d.apply_points(t, points, origin=origin))
        except ValueError as refused:
            d["fromOrigin"].add_text(str(refused).encode())
        try:
            d["normals"].add(matrix3d.apply_normals(t, g.reshape(count, 3)))
        except ValueError as refused:
            d["normals"].add_text(str(refused).encode())


def angles(d):
    """Sine and cosine of hard floats, multiples of 15 and a sweep over +-730."""
    stream = hard_floats(20261226, 2 * CASES)[::2]
    k = (np.arange(CASES) - CASES // 2).astype(np.float32)
    for name, function in (("sinCos", matrix3d.sin_cos), ("sinCosRadians", matrix3d.sin_cos_radians)):
        values = np.array([function(x) for x in
                           np.stack([stream, np.float32(15) * k, np.float32(0.00731) * k], axis=1).ravel()],
                          dtype=np.float32)
        d[name].add(values)


SEQUENCES = ["XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX", "XYX", "XZX", "YXY", "YZY", "ZXZ", "ZYZ"]
SEQUENCES += [s.lower() for s in SEQUENCES]


def within(x, bound):
    """x if |x| <= bound, else 0 (NaN too), as the C program's within()."""
    with np.errstate(invalid="ignore"):
        return x if abs(x) <= bound else np.float32(0)


def with_block(rotation, b_storage, mode):
    """A rotation stored as a mode-`mode` call stores it into a copy of B: mode 1
    resets the rest to the identity, any other keeps B's other entries."""
    if mode == 1:
        return rotation
    m = b_storage.copy().reshape(4, 4)
    m[:3, :3] = np.frombuffer(rotation.to_bytes(), "<f4").reshape(4, 4)[:3, :3]
    return transform_of_storage(m.ravel())


def rotations_digest(d, a_storage, b_storage, A, B):
    """The rotations' lines; returns, by case, the rotation and the drifted
    rotation that the inverse's line inverts."""
    sampled = {}
    for n in range(0, CASES, 4):
        a, b = a_storage[n].reshape(4, 4), b_storage[n].reshape(4, 4)  # a[r][c] is A[r][c]
        mode = n % 3
        axis = [within(x, 1e30) for x in a[1, :3]]
        if axis[0] == 0 and axis[1] == 0 and axis[2] == 0:
            axis[2] = np.float32(-1.5)
        d["rotationSet"].add(_storage(with_block(Transform.from_axis_angle(axis, a[2, 0]), b_storage[n], mode)))
        d["rotationSetRad"].add(_storage(with_block(
            Transform.from_axis_angle_radians((axis[1], axis[2], axis[0]), a[2, 1]), b_storage[n], mode)))
        w = within(b[0, 0], 1e30)
        if w == 0 and within(b[0, 1], 1e30) == 0:
            w = np.float32(0.5)
        q = Transform.from_quaternion(w, within(b[0, 1], 1e30), within(b[0, 2], 1e30), within(b[0, 3], 1e30))
        d["quaternionSet"].add(_storage(with_block(q, b_storage[n], mode)))
        d["quaternionGet"].add(np.array(q.as_quaternion() + A[n].as_quaternion(), np.float32))
        sequence = SEQUENCES[(n // 4) % 24]
        second = np.float32(90) if (n // 4) % 5 == 0 else a[2, 3]
        euler = Transform.from_euler(sequence, (a[2, 2], second, a[3, 0]))
        euler_set = with_block(euler, b_storage[n], mode)
        d["eulerSet"].add(_storage(euler_set))
        d["eulerGet"].add(np.array(euler.as_euler(sequence) + B[n].as_euler(sequence), np.float32))
        try:
            d["interpolate"].add(_storage(A[n].interpolate(B[n], b[3, 3])))
        except ValueError:
            # The package refuses a fraction that is not finite; the C
            # program's plain call gives NaNs for it, taken from C here.
            assert not np.isfinite(b[3, 3])
            out = c_matrix(np.zeros(16, np.float32))
            c.matrix3DInterpolate(out, c_matrix(a_storage[n]), c_matrix(b_storage[n]), b[3, 3])
            d["interpolate"].add(storage_of_c(out))
        m = _storage(Transform.from_euler(sequence, [within(x, 1e6) for x in a[3, 1:]])).reshape(4, 4).copy()
        nudge = np.array([[within(x, 1.0) for x in row] for row in b[:3, :3]], np.float32)
        m[:3, :3] += nudge * np.float32(2.0**-10)
        drifted = transform_of_storage(m.ravel())
        d["orthonormalize"].add(_storage(drifted.orthonormalize()))
        sampled[n] = (euler_set, drifted)
    return sampled


def _storage(t):
    return np.frombuffer(t.to_bytes(), dtype="<f4")


def _c_rigid_inverse(storage):
    m = c_matrix(storage)
    c.matrix3DInverse(m)
    return storage_of_c(m)


def _add_inverse(digest, t):
    """t's inverse, or the bytes of the line that refuses it."""
    try:
        digest.add(_storage(t.inverse()))
    except ValueError as refused:
        digest.add_text(str(refused).encode())


@pytest.mark.filterwarnings("ignore::UserWarning")  # as_euler at gimbal lock, as scipy warns
def test_every_line_equals_the_c_programs():
    program = os.environ.get("MATRIX3D_CORPUS_DIGEST")
    if not program:
        pytest.skip("MATRIX3D_CORPUS_DIGEST does not name the corpus_digest program")
    c_lines = subprocess.run([program], capture_output=True, text=True, check=True).stdout.splitlines()
    c_digest = {line.split()[0]: line for line in c_lines[1:]}
    ours = python_digest()
    assert [c_digest.get(line.split()[0]) for line in ours] == ours
