"""The rotation conventions against scipy's Rotation: Euler sequences (upper
case intrinsic, lower case extrinsic), quaternions w first, axis-angle."""

import itertools
import warnings

import numpy as np
import pytest

from matrix3d import Transform

Rotation = pytest.importorskip("scipy.spatial.transform").Rotation

# Float rounding of the nine entries and of the angles in degrees.
MATRIX_TOLERANCE = 2e-6
ANGLE_TOLERANCE = 2e-4

SEQUENCES = ["".join(p) for p in itertools.permutations("xyz")] + [
    a + b + a for a in "xyz" for b in "xyz" if a != b]
ANGLES = [(10, 20, 30), (-170, 89.5, 5), (45, 90, 30), (0, 0, 0), (180, -45, -180), (33, 180, 60),
          (-90, 0, 90)]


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
        back = ours.as_euler(sequence)
        again = Rotation.from_euler(sequence, back, degrees=True).as_matrix()
        np.testing.assert_allclose(again, theirs.as_matrix(), atol=1e-5)
        with warnings.catch_warnings():
            warnings.simplefilter("error")  # scipy warns at gimbal lock
            try:
                expected = Rotation.from_matrix(rotation_block(ours)).as_euler(sequence, degrees=True)
            except UserWarning:
                continue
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
