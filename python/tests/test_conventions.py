"""The rotation conventions against scipy's Rotation: Euler sequences (upper
case intrinsic, lower case extrinsic), quaternions w first, axis-angle."""

import itertools
import warnings

import numpy as np
import pytest

from matrix3d import Transform
from reference import c

Rotation = pytest.importorskip("scipy.spatial.transform").Rotation

# Float rounding of the nine entries and of the angles in degrees.
MATRIX_TOLERANCE = 2e-6
ANGLE_TOLERANCE = 2e-4

SEQUENCES = ["".join(p) for p in itertools.permutations("xyz")] + [
    a + b + a for a in "xyz" for b in "xyz" if a != b]
ANGLES = [(10, 20, 30), (-170, 89.5, 5), (45, 90, 30), (0, 0, 0), (180, -45, -180), (33, 180, 60),
          (-90, 0, 90)]


def warnings_of(call):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = call()
    return result, caught


def rotation_block(t):
    return t.as_matrix()[:3, :3].astype(np.float64)


@pytest.mark.parametrize("sequence", SEQUENCES + [s.upper() for s in SEQUENCES])
def test_euler_sequences_are_scipys(sequence):
    for angles in ANGLES:
        ours = Transform.from_euler(sequence, angles)
        theirs = Rotation.from_euler(sequence, angles, degrees=True)
        np.testing.assert_allclose(rotation_block(ours), theirs.as_matrix(), atol=MATRIX_TOLERANCE)
        # Back to angles: scipy's where it has no gimbal lock, and in any case
        # angles that give the same rotation.
        back, warned = warnings_of(lambda: ours.as_euler(sequence))
        again = Rotation.from_euler(sequence, back, degrees=True).as_matrix()
        np.testing.assert_allclose(again, theirs.as_matrix(), atol=1e-5)
        with warnings.catch_warnings():
            warnings.simplefilter("error")  # scipy warns at gimbal lock, and so do we
            try:
                expected = Rotation.from_matrix(rotation_block(ours)).as_euler(sequence, degrees=True)
            except UserWarning:
                assert len(warned) == 1, angles
                continue
        assert warned == [], angles
        # -180 and 180 are the same angle.
        difference = (np.array(back) - expected + 180) % 360 - 180
        np.testing.assert_allclose(difference, 0, atol=ANGLE_TOLERANCE)


QUATERNIONS = [(1, 0, 0, 0), (0.5, 0.5, 0.5, 0.5), (0, 1, 0, 0), (0.1, -0.7, 0.2, 3),
               (-2, 0, 0, 1e-3), (0, 0, 0.6, -0.8)]


@pytest.mark.parametrize("w, x, y, z", QUATERNIONS)
def test_quaternions_are_w_first(w, x, y, z):
    ours = Transform.from_quaternion(w, x, y, z)
    theirs = Rotation.from_quat([x, y, z, w])  # scipy: scalar last
    np.testing.assert_allclose(rotation_block(ours), theirs.as_matrix(), atol=MATRIX_TOLERANCE)
    q = np.array(ours.as_quaternion())
    expected = np.roll(theirs.as_quat(), 1)
    expected *= 1 if expected[0] > 0 or (expected[0] == 0 and expected[np.flatnonzero(expected)[0]] > 0) else -1
    np.testing.assert_allclose(q, expected, atol=MATRIX_TOLERANCE)
    assert q[0] >= 0


@pytest.mark.parametrize("axis, degrees", [((0, 0, 1), 90), ((1, 2, 3), 30), ((-1, 0, 0), 180),
                                           ((0, 5, 0), -45.5), ((1, 1, 1), 1e-3)])
def test_axis_angle_is_a_rotation_vector(axis, degrees):
    unit = np.array(axis, np.float64) / np.linalg.norm(axis)
    theirs = Rotation.from_rotvec(unit * np.radians(degrees)).as_matrix()
    for ours in (Transform.from_axis_angle(axis, degrees),
                 Transform.from_axis_angle_radians(axis, np.radians(degrees))):
        np.testing.assert_allclose(rotation_block(ours), theirs, atol=MATRIX_TOLERANCE)


def test_quarter_turns_are_exact():
    turn = Transform.from_axis_angle((0, 0, 1), 90).as_matrix()
    assert turn[:3, :3].tolist() == [[0, -1, 0], [1, 0, 0], [0, 0, 1]]
    assert Transform.from_euler("ZYX", (90, 0, 0)) == Transform.from_axis_angle((0, 0, 1), 90)


def scipy_warns(block, sequence):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        Rotation.from_matrix(block).as_euler(sequence, degrees=True)
    return any(issubclass(w.category, UserWarning) for w in caught)


# Second angles (Tait-Bryan, proper Euler) at gimbal lock, near it (a float
# step from 90 is 1.3e-7 radians, beyond scipy's 1e-7) and away from it.
BELOW_90, BELOW_180 = float(np.nextafter(np.float32(90), np.float32(0))), float(np.nextafter(np.float32(180), np.float32(0)))
SECONDS = [(90, 0, True), (-90, 180, True), (90, 3e-6, True), (BELOW_90, 1e-5, False),
           (-BELOW_90, BELOW_180, False), (89.9, 0.1, False), (-30, 60, False)]


@pytest.mark.parametrize("sequence", SEQUENCES + [s.upper() for s in SEQUENCES])
def test_as_euler_warns_exactly_where_scipy_warns(sequence):
    proper = sequence[0] == sequence[2]
    message = c.matrix3DGimbalLockWarning().decode()
    for tait, proper_second, locked in SECONDS:
        second = proper_second if proper else tait
        t = Transform.from_euler(sequence, (30, second, 20))
        angles, caught = warnings_of(lambda: t.as_euler(sequence))
        assert [str(w.message) for w in caught] == ([message] if locked else []), second
        assert all(w.category is UserWarning and w.filename == __file__ for w in caught)
        assert scipy_warns(rotation_block(t), sequence) == locked, second
        assert t.gimbal_lock(sequence) == locked
        if locked:
            assert angles[2] == 0
        # gimbal_lock itself never warns.
        assert warnings_of(lambda: t.gimbal_lock(sequence))[1] == []


def test_the_gimbal_lock_warning_follows_the_warnings_filters():
    locked, free = Transform.from_euler("ZYX", (30, 90, 20)), Transform.from_euler("ZYX", (30, 45, 20))
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(UserWarning, match="^Gimbal lock"):
            locked.as_euler("ZYX")
        assert free.as_euler("ZYX") == pytest.approx((30, 45, 20), abs=1e-4)
        warnings.simplefilter("ignore")
        assert locked.as_euler("ZYX") == (10, 90, 0)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("default")  # once for each place that calls
        for _ in range(3):
            locked.as_euler("ZYX")
    assert len(caught) == 1


# Rotation vectors in radians: zero, tiny, quarter and half turns, more than
# a turn, the largest float components whose length is a float.
ROTVECS = [(0, 0, 0), (-0.0, 0, -0.0), (1e-30, -2e-30, 3e-30), (1e-45, 0, 0), (0, 0, np.pi / 2),
           (-np.pi, 0, 0), (0.1, 0.2, 0.3), (-1, 2, -0.5), (4, -3, 12), (1e-4, 0, 2e-4), (2e38, -1e38, 0)]


@pytest.mark.parametrize("rotvec", ROTVECS)
def test_from_rotvec_is_scipys_within_the_rounding_of_the_angle(rotvec):
    v = np.array(rotvec, np.float32).astype(np.float64)
    half_ulp = float(np.spacing(np.float32(np.linalg.norm(v)))) / 2
    for degrees, scale in ((False, 1), (True, np.pi / 180)):
        ours = rotation_block(Transform.from_rotvec(rotvec, degrees=degrees))
        theirs = Rotation.from_rotvec(v, degrees=degrees).as_matrix()
        assert np.abs(ours - theirs).max() <= 2**-24 + half_ulp * scale, degrees
    if not v.any():
        assert Transform.from_rotvec(rotvec) == Transform()
    assert Transform.from_rotvec(np.array(rotvec)) == Transform.from_rotvec(list(rotvec))


def test_tiny_rotation_vectors_turn_by_themselves():
    for v in ((1e-30, 2e-30, -1e-30), (0, 3e-38, 0)):
        block = rotation_block(Transform.from_rotvec(v))
        x, y, z = v
        first_order = np.array([[1, -z, y], [z, 1, -x], [-y, x, 1]])
        np.testing.assert_allclose(block, first_order, rtol=2**-22, atol=0)


def test_from_rotvec_takes_three_numbers():
    with pytest.raises(ValueError, match="rotvec must have three components, not 2"):
        Transform.from_rotvec((1, 2))
    with pytest.raises(TypeError, match="rotvec must be a sequence of three numbers"):
        Transform.from_rotvec("abc")
    with pytest.raises(TypeError):
        Transform.from_rotvec((1, "2", 3))
