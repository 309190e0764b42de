"""Transform against the C library's bits: construction, product, inverse,
rotations, pickling and bit-for-bit equality."""

import copy
import ctypes
import pickle

import numpy as np
import pytest

import matrix3d
from matrix3d import Transform
from reference import (assert_same_bits, c, c_exit, c_matrix, storage_of, storage_of_c,
                       transform_of_storage)


def c_built(function, *arguments):
    """A matrix built by a C function from the identity (mode 1 where asked)."""
    m = c_matrix(np.eye(4, dtype=np.float32).ravel())
    getattr(c, function)(m, *arguments)
    return storage_of_c(m)


# Each constructor and the C call that must give its bits.
CONSTRUCTORS = [
    ("identity", lambda: Transform.identity(), lambda: c_built("matrix3DInit")),
    ("default", lambda: Transform(), lambda: c_built("matrix3DInit")),
    ("translation", lambda: Transform.translation(1.5, -2, 1e-40),
     lambda: c_built("matrix3DTranslationSet", 1.5, -2, np.float32(1e-40), 1)),
    ("axis-angle", lambda: Transform.from_axis_angle((1, 2, 3), 30),
     lambda: c_built("matrix3DRotationSet", 1, 2, 3, 30, 1)),
    ("axis-angle radians", lambda: Transform.from_axis_angle_radians([0, 0, 2], 0.5),
     lambda: c_built("matrix3DRotationSetRadians", 0, 0, 2, 0.5, 1)),
    ("quaternion", lambda: Transform.from_quaternion(0.5, -1, 2, 0.25),
     lambda: c_built("matrix3DQuaternionSet", 0.5, -1, 2, 0.25, 1)),
    ("euler intrinsic", lambda: Transform.from_euler("ZYX", (10, 20, 30)),
     lambda: c_built("matrix3DEulerSet", b"ZYX", 10, 20, 30, 1)),
    ("euler extrinsic", lambda: Transform.from_euler("xzx", [-170, 45.5, 3]),
     lambda: c_built("matrix3DEulerSet", b"xzx", -170, 45.5, 3, 1)),
]


@pytest.mark.parametrize("name, ours, theirs", CONSTRUCTORS, ids=[c[0] for c in CONSTRUCTORS])
def test_constructors_give_the_c_bits(name, ours, theirs):
    assert_same_bits(storage_of(ours()), theirs())


def hard_matrices(hard, count):
    return hard[: 16 * count].reshape(count, 16)


def test_matrix_round_trip_keeps_every_bit(hard):
    """Transform(h) and as_matrix() move bits, NaN payloads and -0 included;
    h[i][j] is H(i, j), stored in m[j][i]."""
    for storage in hard_matrices(hard, 200):
        t = transform_of_storage(storage)
        assert_same_bits(storage_of(t), storage)
        assert_same_bits(Transform(t.as_matrix()).as_matrix(), t.as_matrix())
        assert Transform.from_bytes(t.to_bytes()) == t
    t = Transform.translation(1, 2, 3)
    assert t.as_matrix()[:3, 3].tolist() == [1, 2, 3]
    assert np.frombuffer(t.to_bytes(), "<f4")[12:15].tolist() == [1, 2, 3]


def c_inverse(storage):
    """matrix3DInverseTransformChecked's matrix, or its line when it refuses."""
    matrix, message = c_matrix(storage), ctypes.create_string_buffer(256)
    if c.matrix3DInverseTransformChecked(matrix, message, len(message)) != 0:
        return message.value.decode()
    return storage_of_c(matrix)


def test_product_and_inverse_give_the_c_bits(hard):
    matrices = hard_matrices(hard, 400)
    for a, b in zip(matrices[::2], matrices[1::2]):
        ca, cb = c_matrix(a), c_matrix(b)
        c.matrix3DMultiply(ca, cb)
        product = transform_of_storage(a) @ transform_of_storage(b)
        assert_same_bits(storage_of(product), storage_of_c(ca))
        want = c_inverse(a)
        if isinstance(want, str):  # hard floats: mostly NaNs or singular blocks
            with pytest.raises(ValueError) as raised:
                transform_of_storage(a).inverse()
            assert str(raised.value) == want
        else:
            assert_same_bits(storage_of(transform_of_storage(a).inverse()), want)


def scaled_and_sheared():
    pose = Transform.from_axis_angle((1, 2, -3), 37).with_translation(10, -20, 5)
    for s in (0.5, 1.5, 2.0):
        h = pose.as_matrix()
        h[:3, :3] *= np.float32(s)
        yield "scale %g" % s, Transform(h)
    h = pose.as_matrix()
    h[0, 1] += np.float32(0.75)
    yield "shear", Transform(h)


@pytest.mark.parametrize("name, t", list(scaled_and_sheared()), ids=lambda x: x if isinstance(x, str) else "")
def test_inverse_of_a_scaled_or_sheared_transform(name, t):
    """The inverse, not the transpose: t @ inverse() is the identity to float
    rounding, the bits are the C library's."""
    inverse = t.inverse()
    assert_same_bits(storage_of(inverse), c_inverse(storage_of(t)))
    np.testing.assert_allclose((t @ inverse).as_matrix(), np.eye(4), rtol=0, atol=2e-5)
    np.testing.assert_allclose((inverse @ t).as_matrix(), np.eye(4), rtol=0, atol=2e-5)


def test_inverse_of_a_rotation_is_the_rigid_inverse():
    for t in (Transform.from_euler("ZYX", (31, -47, 12)).with_translation(5, -3e4, 0.125),
              Transform.from_quaternion(0.1, 0.7, -0.2, 0.4),
              Transform.from_text(Transform.from_axis_angle((1, 2, 2), 30).to_text(exact=False))):
        rigid = c_matrix(storage_of(t))
        c.matrix3DInverse(rigid)
        assert_same_bits(storage_of(t.inverse()), storage_of_c(rigid))


def test_product_order_is_the_other_first():
    shift, turn = Transform.translation(1, 0, 0), Transform.from_axis_angle((0, 0, 1), 90)
    moved = matrix3d.apply_points(shift @ turn, np.array([[1, 0, 0]], np.float32))
    assert moved.tolist() == [[1, 1, 0]]  # turned to (0, 1, 0), then shifted


def test_rotation_readers_interpolate_and_orthonormalize_give_the_c_bits(hard):
    a = Transform.from_euler("XYZ", (10, -80, 33)) @ Transform.translation(1, 2, 3)
    b = Transform.from_quaternion(0.1, 0.7, -0.2, 0.4).with_translation(-5, 0, 9)
    q = (np.ctypeslib.ctypes.c_float * 4)()
    c.matrix3DQuaternionGet(c_matrix(storage_of(a)), q)
    assert_same_bits(np.array(a.as_quaternion(), np.float32), np.array(q[:], np.float32))
    for sequence in ("ZYX", "xyz", "ZXZ", "yxy"):
        angles = (np.ctypeslib.ctypes.c_float * 3)()
        c.matrix3DEulerGet(c_matrix(storage_of(a)), sequence.encode(), angles)
        assert_same_bits(np.array(a.as_euler(sequence), np.float32), np.array(angles[:], np.float32))
    for t in (0.0, 0.25, 1.0, 1.5):
        out = c_matrix(np.zeros(16))
        c.matrix3DInterpolate(out, c_matrix(storage_of(a)), c_matrix(storage_of(b)), t)
        assert_same_bits(storage_of(a.interpolate(b, t)), storage_of_c(out))
    drifted = a.as_matrix()
    drifted[:3, :3] *= np.float32(1.001)
    drifted[0, 1] += np.float32(0.003)
    m = c_matrix(storage_of(Transform(drifted)))
    c.matrix3DOrthonormalize(m)
    assert_same_bits(storage_of(Transform(drifted).orthonormalize()), storage_of_c(m))


@pytest.mark.parametrize("fraction", [0.5, 2.0**53, 1e17, -1e30])
def test_interpolating_a_pose_with_itself_gives_it_back(fraction):
    pose = Transform.from_axis_angle((1, 2, 3), 30).with_translation(0.1, -7, 3e5)
    assert pose.interpolate(pose, fraction) == pose


def test_with_translation_and_from_rotation_matrix():
    r = np.arange(9, dtype=np.float32).reshape(3, 3)
    t = Transform.from_rotation_matrix(r)
    expected = np.eye(4, dtype=np.float32)
    expected[:3, :3] = r  # the rows of the array are the rows of A
    assert_same_bits(t.as_matrix(), expected)
    moved = t.with_translation(7, 8, np.float32("nan"))
    expected[:3, 3] = [7, 8, np.nan]
    assert_same_bits(moved.as_matrix(), expected)
    assert_same_bits(Transform.translation(7, 8, 9).as_matrix()[:3, :3], np.eye(3, dtype=np.float32))


def test_numbers_reach_the_library_as_float32_bits():
    signalling = np.array([0x7F800001], np.uint32).view(np.float32)[0]
    assert Transform.translation(signalling, 0, 0).to_bytes()[48:52] == b"\x01\x00\x80\x7f"
    assert Transform.translation(1e300, -1e300, 0.1).as_matrix()[:3, 3].tolist() == [
        np.inf, -np.inf, float(np.float32(0.1))]
    with pytest.raises(TypeError, match="x must be a real number"):
        Transform.translation("1", 0, 0)
    with pytest.raises(TypeError):
        Transform.translation(1j, 0, 0)


def test_equality_hash_copy_and_pickle_are_bit_for_bit(hard):
    nan = Transform.translation(float("nan"), 0, 0)
    assert nan == Transform.translation(float("nan"), 0, 0)  # the same NaN bits
    assert Transform.translation(0.0, 0, 0) != Transform.translation(-0.0, 0, 0)
    assert hash(nan) == hash(Transform.from_bytes(nan.to_bytes()))
    assert (Transform() == 1) is False and Transform() != "identity"
    # Hard floats: NaN payloads (signalling ones too), -0, subnormals.
    matrices = [transform_of_storage(s) for s in hard_matrices(hard, 50)]
    for t in matrices + [nan, Transform.from_euler("ZYZ", (1, 2, 3))]:
        twins = [copy.copy(t), copy.deepcopy(t)]
        twins += [pickle.loads(pickle.dumps(t, protocol=p)) for p in range(pickle.HIGHEST_PROTOCOL + 1)]
        function, arguments = t.__reduce_ex__(0)
        twins.append(function(*arguments))
        for twin in twins:
            assert twin.to_bytes() == t.to_bytes() and twin is not t
    assert t.to_bytes() in pickle.dumps(t)  # what a pickle carries: the 64 bytes
    assert len(t.to_bytes()) == 64


def test_pickles_of_earlier_versions_still_load():
    # Protocol 3 as earlier versions wrote it: an empty instance, then its
    # state, the 64 bytes.
    t = Transform.from_axis_angle((1, 2, 3), 30).with_translation(-0.0, float("nan"), 1e-40)
    old = b"\x80\x03cmatrix3d._matrix3d\nTransform\nq\x00)\x81q\x01C@" + t.to_bytes() + b"q\x02\x85q\x03b."
    assert pickle.loads(old).to_bytes() == t.to_bytes()


def test_repr_reads_back():
    t = Transform.from_axis_angle((1, 1, 0), 33) @ Transform.translation(0.1, 2, 3e-8)
    assert eval(repr(t), {"Transform": lambda rows: Transform(np.array(rows, np.float32))}) == t


# Calls that the C library refuses by ending the process, with its message.
REFUSED = [
    ("zero quaternion", lambda: Transform.from_quaternion(0, 0, 0, 0),
     "matrix3DQuaternionSet(Matrix(), 0, 0, 0, 0, 1)"),
    ("infinite quaternion", lambda: Transform.from_quaternion(1, float("inf"), 0, -2.5),
     "matrix3DQuaternionSet(Matrix(), 1, float('inf'), 0, -2.5, 1)"),
    ("NaN quaternion", lambda: Transform.from_quaternion(float("nan"), 0, 0, 0),
     "matrix3DQuaternionSet(Matrix(), float('nan'), 0, 0, 0, 1)"),
    ("zero axis", lambda: Transform.from_axis_angle((0, -0.0, 0), 30),
     "matrix3DRotationSet(Matrix(), 0, ctypes.c_float(-0.0), 0, 30, 1)"),
    ("NaN axis radians", lambda: Transform.from_axis_angle_radians((float("nan"), 1, 0), 1),
     "matrix3DRotationSetRadians(Matrix(), float('nan'), 1, 0, 1, 1)"),
    ("repeated axis", lambda: Transform.from_euler("XXY", (1, 2, 3)),
     "matrix3DEulerSet(Matrix(), b'XXY', 1, 2, 3, 1)"),
    ("mixed case", lambda: Transform.from_euler("Xyz", (1, 2, 3)),
     "matrix3DEulerSet(Matrix(), b'Xyz', 1, 2, 3, 1)"),
    ("four letters", lambda: Transform.from_euler("XYZX", (1, 2, 3)),
     "matrix3DEulerSet(Matrix(), b'XYZX', 1, 2, 3, 1)"),
    ("w in the sequence", lambda: Transform.identity().as_euler("zyw"),
     "matrix3DEulerGet(Matrix(1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1), b'zyw', (ctypes.c_float * 3)())"),
    ("reflection", lambda: Transform(np.diag([1, 1, -1, 1])).orthonormalize(),
     "matrix3DOrthonormalize(Matrix(1,0,0,0, 0,1,0,0, 0,0,-1,0, 0,0,0,1))"),
    ("infinite block", lambda: Transform(np.diag([1, np.inf, 1, 1])).orthonormalize(),
     "matrix3DOrthonormalize(Matrix(1,0,0,0, 0,float('inf'),0,0, 0,0,1,0, 0,0,0,1))"),
    # The second row twice the first in floats too: singular, whatever the
    # sign its determinant rounds to.
    ("singular block",
     lambda: Transform.from_rotation_matrix([[0.3, 0.7, 1.3], [0.6, 1.4, 2.6], [0.5, 0.1, 0.2]])
     .orthonormalize(),
     "matrix3DOrthonormalize(Matrix(0.3,0.6,0.5,0, 0.7,1.4,0.1,0, 1.3,2.6,0.2,0, 0,0,0,1))"),
]


@pytest.mark.parametrize("name, call, c_call", REFUSED, ids=[r[0] for r in REFUSED])
def test_refusals_are_value_errors_with_the_c_message(name, call, c_call):
    stderr, status = c_exit("c.%s\n" % c_call)
    assert status == 1 and stderr.endswith("\n") and stderr.count("\n") == 1
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value) == stderr[:-1]

