"""The package's names (docs/vocabulary.md) and its refusals: each refused
input raises the line the C library's checked form gives for the same call,
the Euler angles take either shape, the with_* calls are the C calls' mode
0, and the text and describe calls are the library's."""

import ctypes
import io

import numpy as np
import pytest

from matrix3d import MatrixFileError, Transform
from reference import assert_same_bits, c, c_matrix, storage_of, storage_of_c

POSE = Transform.from_euler("ZYX", (30, -20, 10)).with_translation(1.5, -2, 1e-3)
NAN, INF = float("nan"), float("inf")
LONG = "X" * 3000  # longer than the library's message size


def names(*sequences):
    """Sequences as the C array of strings and its count."""
    return (ctypes.c_char_p * len(sequences))(*sequences), len(sequences)


def checked_message(function, *arguments):
    """The line of the C library's checked form for these arguments, with a
    buffer that holds it whole; the call must refuse."""
    message = ctypes.create_string_buffer(1 << 16)
    assert getattr(c, function)(*arguments, message, len(message)) == 1
    return message.value.decode()


def m(t=None):
    return c_matrix(storage_of(t if t is not None else Transform()))


ANGLES = ctypes.c_float * 3

# (what, the call, the checked form and its arguments for the same input)
REFUSED = [
    ("zero axis", lambda: Transform.from_axis_angle((0, -0.0, 0), 30),
     "matrix3DRotationSetChecked", lambda: (m(), 0, -0.0, 0, 30, 1)),
    ("infinite axis", lambda: Transform.from_axis_angle([1e-30, INF, 2], 30),
     "matrix3DRotationSetChecked", lambda: (m(), 1e-30, INF, 2, 30, 1)),
    ("NaN axis, radians", lambda: Transform.from_axis_angle_radians((NAN, 1234565, 0.0001), 1),
     "matrix3DRotationSetRadiansChecked", lambda: (m(), NAN, 1234565, 0.0001, 1, 1)),
    ("zero axis, into a pose", lambda: POSE.with_axis_angle((0, 0, 0), 30),
     "matrix3DRotationSetChecked", lambda: (m(POSE), 0, 0, 0, 30, 0)),
    ("zero axis, radians, into a pose", lambda: POSE.with_axis_angle_radians((0, 0, 0), 1),
     "matrix3DRotationSetRadiansChecked", lambda: (m(POSE), 0, 0, 0, 1, 0)),
    ("NaN rotation vector", lambda: Transform.from_rotvec((0, NAN, 1)),
     "matrix3DRotationVectorSetChecked", lambda: (m(), 0, NAN, 1, 1)),
    ("rotation vector longer than a float, degrees, into a pose",
     lambda: POSE.with_rotvec([3e38, 3e38, 0], degrees=True),
     "matrix3DRotationVectorSetDegreesChecked", lambda: (m(POSE), 3e38, 3e38, 0, 0)),
    ("zero quaternion", lambda: Transform.from_quaternion(0, -0.0, 0, 0),
     "matrix3DQuaternionSetChecked", lambda: (m(), 0, -0.0, 0, 0, 1)),
    ("infinite quaternion", lambda: Transform.from_quaternion(1, 2, -INF, 123456.5),
     "matrix3DQuaternionSetChecked", lambda: (m(), 1, 2, -INF, 123456.5, 1)),
    ("NaN quaternion, into a pose", lambda: POSE.with_quaternion(NAN, 0, 0, 1),
     "matrix3DQuaternionSetChecked", lambda: (m(POSE), NAN, 0, 0, 1, 0)),
    ("repeated axis", lambda: Transform.from_euler("XXY", (1, 2, 3)),
     "matrix3DEulerSetChecked", lambda: (m(), b"XXY", 1, 2, 3, 1)),
    ("mixed case, three numbers", lambda: Transform.from_euler("xYz", 1, 2, 3),
     "matrix3DEulerSetChecked", lambda: (m(), b"xYz", 1, 2, 3, 1)),
    ("empty sequence", lambda: Transform.from_euler("", (1, 2, 3)),
     "matrix3DEulerSetChecked", lambda: (m(), b"", 1, 2, 3, 1)),
    ("not ASCII", lambda: Transform.from_euler("ZY\u00e9", (1, 2, 3)),
     "matrix3DEulerSetChecked", lambda: (m(), "ZY\u00e9".encode(), 1, 2, 3, 1)),
    ("long sequence", lambda: Transform.from_euler(LONG, (1, 2, 3)),
     "matrix3DEulerSetChecked", lambda: (m(), LONG.encode(), 1, 2, 3, 1)),
    ("four letters, into a pose", lambda: POSE.with_euler("ZYZY", 1, 2, 3),
     "matrix3DEulerSetChecked", lambda: (m(POSE), b"ZYZY", 1, 2, 3, 0)),
    ("w in the sequence", lambda: POSE.as_euler("zyw"),
     "matrix3DEulerGetChecked", lambda: (m(POSE), b"zyw", ANGLES())),
    ("describe, one sequence unknown", lambda: POSE.describe(["ZYX", "YY"]),
     "matrix3DDescribeChecked",
     lambda: (m(POSE), *names(b"ZYX", b"YY"), ctypes.create_string_buffer(64), 64,
              ctypes.pointer(ctypes.c_size_t()))),
    ("describe, blanks in a sequence", lambda: POSE.describe("Z Y X"),
     "matrix3DEulerGetChecked", lambda: (m(POSE), b"Z Y X", ANGLES())),
    ("NaN fraction", lambda: POSE.interpolate(Transform(), NAN),
     "matrix3DInterpolateChecked", lambda: (m(), m(POSE), m(), NAN)),
    ("infinite fraction", lambda: POSE.interpolate(POSE, -INF),
     "matrix3DInterpolateChecked", lambda: (m(), m(POSE), m(POSE), -INF)),
    ("a fraction beyond float", lambda: POSE.interpolate(POSE, 1e39),
     "matrix3DInterpolateChecked", lambda: (m(), m(POSE), m(POSE), INF)),
    ("reflection", lambda: Transform(np.diag([1, 1, -1, 1])).orthonormalize(),
     "matrix3DOrthonormalizeChecked", lambda: (m(Transform(np.diag([1, 1, -1, 1]))),)),
    ("zero block", lambda: Transform(np.zeros((4, 4))).orthonormalize(),
     "matrix3DOrthonormalizeChecked", lambda: (m(Transform(np.zeros((4, 4)))),)),
    ("singular block, inverse", lambda: Transform(np.diag([1, 0, 1, 1])).inverse(),
     "matrix3DInverseTransformChecked", lambda: (m(Transform(np.diag([1, 0, 1, 1]))),)),
    ("NaN shift, inverse", lambda: POSE.with_translation(0, NAN, 0).inverse(),
     "matrix3DInverseTransformChecked", lambda: (m(POSE.with_translation(0, NAN, 0)),)),
]


@pytest.mark.parametrize("name, call, function, arguments", REFUSED, ids=[r[0] for r in REFUSED])
def test_a_refused_input_raises_the_library_line_for_the_same_call(name, call, function, arguments):
    with pytest.raises(ValueError) as raised:
        call()
    assert type(raised.value) is ValueError
    assert str(raised.value) == checked_message(function, *arguments())


def test_a_long_sequence_is_quoted_whole_and_a_nul_is_refused():
    with pytest.raises(ValueError) as raised:
        Transform.from_euler(LONG, (1, 2, 3))
    assert LONG in str(raised.value)
    for call in (lambda: Transform.from_euler("XYZ\0", (1, 2, 3)), lambda: POSE.as_euler("XYZ\0"),
                 lambda: POSE.describe(["XYZ\0"])):
        with pytest.raises(ValueError, match="sequence must not hold a NUL character"):
            call()


def test_euler_angles_as_one_sequence_or_three_numbers_give_one_rotation():
    for sequence in ("ZYX", "xyz", "ZXZ", "yxy"):
        want = Transform.from_euler(sequence, 10, -20.5, 1e-3)
        for angles in ((10, -20.5, 1e-3), [10, -20.5, 1e-3], np.array([10, -20.5, 1e-3], np.float32)):
            assert Transform.from_euler(sequence, angles) == want
            assert Transform.from_euler(sequence, angles=angles) == want
            assert POSE.with_euler(sequence, angles) == POSE.with_euler(sequence, 10, -20.5, 1e-3)
    wrong = [
        (lambda: Transform.from_euler("ZYX", (1, 2)), ValueError, "angles must be three numbers, not 2"),
        (lambda: Transform.from_euler("ZYX", 1, 2), TypeError, "a sequence of three numbers, or three numbers"),
        (lambda: Transform.from_euler("ZYX", 5), TypeError, "angles must be a sequence of three numbers"),
        (lambda: Transform.from_euler("ZYX", "abc"), TypeError, "angles must be a sequence of three numbers"),
        (lambda: Transform.from_euler("ZYX", 1, "2", 3), TypeError, "a2 must be a real number"),
    ]
    for call, error, message in wrong:
        with pytest.raises(error, match=message):
            call()


def c_mode_0(function, t, *arguments):
    """The matrix a C rotation call (mode 0) makes of t's."""
    matrix = m(t)
    getattr(c, function)(matrix, *arguments, 0)
    return storage_of_c(matrix)


def test_the_with_calls_are_the_c_calls_mode_0():
    assert_same_bits(storage_of(POSE.with_axis_angle((1, 2, 3), 40)),
                     c_mode_0("matrix3DRotationSet", POSE, 1, 2, 3, 40))
    assert_same_bits(storage_of(POSE.with_axis_angle_radians([0, -1, 0.5], 2)),
                     c_mode_0("matrix3DRotationSetRadians", POSE, 0, -1, 0.5, 2))
    assert_same_bits(storage_of(POSE.with_quaternion(0.5, -1, 2, 0.25)),
                     c_mode_0("matrix3DQuaternionSet", POSE, 0.5, -1, 2, 0.25))
    assert_same_bits(storage_of(POSE.with_rotvec((0.5, -1, 2))),
                     c_mode_0("matrix3DRotationVectorSet", POSE, 0.5, -1, 2))
    assert_same_bits(storage_of(POSE.with_rotvec(np.array([0.5, -1, 2]), degrees=True)),
                     c_mode_0("matrix3DRotationVectorSetDegrees", POSE, 0.5, -1, 2))
    assert_same_bits(storage_of(POSE.with_euler("xzx", (-170, 45.5, 3))),
                     c_mode_0("matrix3DEulerSet", POSE, b"xzx", -170, 45.5, 3))
    assert POSE.with_axis_angle((0, 0, 1), 90).as_matrix()[:3, 3].tolist() == POSE.as_matrix()[:3, 3].tolist()


def test_from_text_reads_what_read_reads_and_names_its_homogeneous_twin():
    for t in (POSE, Transform.from_axis_angle((-2, 1, 0.5), 33.3).with_translation(0.1, -2.5e-7, 3e20)):
        for text in (t.to_text(), t.to_text(exact=False)):
            assert Transform.from_text(text) == Transform.read(io.BytesIO(text))
            assert Transform.from_text(text.decode()) == Transform.from_text(text)
        assert Transform.from_homogeneous_text(t.to_homogeneous_text()) == t
        assert Transform.from_homogeneous_text(t.to_homogeneous_text().decode()) == t
    with pytest.raises(MatrixFileError, match=r": read it with Transform\.from_homogeneous_text$"):
        Transform.from_text(POSE.to_homogeneous_text())
    with pytest.raises(MatrixFileError) as raised:
        Transform.from_text(b"1 2 3\n")
    with pytest.raises(MatrixFileError) as read:
        Transform.read(io.BytesIO(b"1 2 3\n"))
    assert str(raised.value) == str(read.value)
    with pytest.raises(TypeError, match="the text must be bytes or str"):
        Transform.from_text(5)


def c_description(t, *sequences):
    """The text of the library's matrix3DDescribeChecked, with room for all of it."""
    text, length = ctypes.create_string_buffer(1 << 20), ctypes.c_size_t()
    assert c.matrix3DDescribeChecked(m(t), *names(*sequences), text, len(text), ctypes.pointer(length), None,
                                     0) == 0
    return text.raw[: length.value].decode()


def test_describe_is_the_library_text_with_a_line_per_euler_sequence():
    turn = Transform.from_text(b"0 -1 0\n1 0 0\n0 0 1\n2 0 1\n")
    text = turn.describe(["ZYX", "xyz"])
    assert text == c_description(turn, b"ZYX", b"xyz")
    assert [line.split(":")[0] for line in text.splitlines()] == [
        "translation", "rotation", "quaternion", "euler ZYX", "euler xyz", "determinant", "orthonormality",
        "verdict"]
    assert turn.describe("ZYX") == turn.describe(euler=("ZYX",)) == c_description(turn, b"ZYX")
    for t in (turn, Transform(np.diag([2, 1, 1, 1]))):
        assert t.describe() == t.describe(None) == t.describe([]) == c_description(t)
    # More text than the first buffer holds: asked again with room for it.
    many = ["ZYX", "xzx", "YXY"] * 100
    assert POSE.describe(many) == c_description(POSE, *(s.encode() for s in many))
    assert len(POSE.describe(many)) > 8192
    with pytest.raises(TypeError, match="euler must be a sequence name or names"):
        POSE.describe([5])
