"""float64 points mapped from a local origin, the default origin and
normals, against the C library's calls bit for bit; float32 points keep
their path; the Dask wrapper takes one origin for the whole array."""

import ctypes
import pickle

import numpy as np
import pytest

import matrix3d
from matrix3d import Transform
from reference import assert_same_bits, c, c_matrix, pointer, storage_of


def utm(count, seed):
    rng = np.random.default_rng(seed)
    p = np.empty((count, 3))
    p[:, 0] = np.round(rng.uniform(1.6e5, 8.3e5, count) * 1000) / 1000
    p[:, 1] = np.round(rng.uniform(0, 9.3e6, count) * 100) / 100
    p[:, 2] = np.round(rng.uniform(-500, 9000, count) * 1000) / 1000
    p[5::37] = [np.nan, 1.0, -0.0]
    p[9::41, 1] = -np.inf
    return p


def c_origin(points):
    origin = (ctypes.c_double * 3)()
    p = np.ascontiguousarray(points, np.float64)
    assert c.matrix3DPointsOriginChecked(p.ctypes.data_as(ctypes.POINTER(ctypes.c_double)), len(p),
                                         origin, None, 0) == 0
    return np.array(origin[:])


def c_from_origin(t, points, origin):
    """matrix3DMultiplyPointsFromOriginChecked: the result, or the line of its refusal."""
    p = np.ascontiguousarray(points, np.float64)
    out = np.empty_like(p)
    message = ctypes.create_string_buffer(512)
    double_pointer = ctypes.POINTER(ctypes.c_double)
    status = c.matrix3DMultiplyPointsFromOriginChecked(
        c_matrix(storage_of(t)), (ctypes.c_double * 3)(*origin), p.ctypes.data_as(double_pointer),
        out.ctypes.data_as(double_pointer), len(p), message, len(message))
    return out if status == 0 else message.value.decode()


def assert_same_doubles(actual, expected):
    assert actual.dtype == np.float64 and actual.shape == expected.shape
    assert actual.tobytes() == expected.tobytes()


TRANSFORMS = [
    Transform.translation(7e5, -3.25e5, 12.5) @ Transform.from_axis_angle((0.3, -1, 2), 37.5),
    Transform(np.array([[1.5, 0.75, 0, -1e6], [0, 1, 0, 0.5], [0, 0, 0.25, 3], [0, 0, 0, 1]], np.float32)),
    Transform(),
]


@pytest.mark.parametrize("t", TRANSFORMS, ids=["rigid", "scaled", "identity"])
def test_float64_points_give_the_c_bits_in_float64(t):
    points = utm(1000, 4)
    origin = c_origin(points)
    expected = c_from_origin(t, points, origin)
    assert_same_doubles(matrix3d.apply_points(t, points), expected)
    np.testing.assert_array_equal(matrix3d.points_origin(points), origin)
    # Given, as a list or an array; strided (copied once); in place.
    assert_same_doubles(matrix3d.apply_points(t, points, origin=list(origin)), expected)
    assert_same_doubles(matrix3d.apply_points(t, np.asfortranarray(points)), expected)
    assert_same_doubles(matrix3d.apply_points(t, points.astype(">f8")), expected)
    other = (1000.0, -2.5, 3.0)
    assert_same_doubles(matrix3d.apply_points(t, points, origin=other), c_from_origin(t, points, other))
    copy = points.copy()
    assert matrix3d.apply_points(t, copy, out=copy) is copy
    assert_same_doubles(copy, expected)


def test_float64_keeps_the_centimetres_float32_keeps_its_bits():
    t = TRANSFORMS[0]
    # Within 1 km of the first point (and so of the origin).
    offsets = np.random.default_rng(5).uniform(-570, 570, (2000, 3))
    points = np.round((np.array([512345.678, 4400000.12, 250.5]) + offsets) * 1000) / 1000
    h = t.as_matrix().astype(np.float64)
    exact = points @ h[:3, :3].T + h[:3, 3]
    assert np.abs(matrix3d.apply_points(t, points) - exact).max() < 2e-4  # docs/points.md
    as_floats = points.astype(np.float32)
    mapped = matrix3d.apply_points(t, as_floats)
    assert mapped.dtype == np.float32
    assert_same_bits(mapped, matrix3d.apply_points(t, as_floats.tolist()))  # a list: float32
    assert np.abs(mapped - exact).max() > 0.1


def test_origin_and_far_points_are_refused_with_the_library_line():
    t, points = TRANSFORMS[0], utm(10, 6)
    for origin in ((np.nan, 0, 0), (0, np.inf, 0)):
        with pytest.raises(ValueError, match="^Origin is not finite in matrix3DMultiplyPointsFromOrigin$"):
            matrix3d.apply_points(t, points, origin=origin)
    far = points.copy()
    far[3, 1] = 1e39
    before = far.copy()
    with pytest.raises(ValueError, match=r"^Point 3 \(counting from 0\) is too far from the origin"):
        matrix3d.apply_points(t, far, out=far)
    assert far.tobytes() == before.tobytes()
    assert c_from_origin(t, far, c_origin(far)).startswith("Point 3")
    for origin in ((1, 2), "xyz", [[1, 2, 3]]):
        with pytest.raises(TypeError, match="origin must be three real numbers"):
            matrix3d.apply_points(t, points, origin=origin)
    with pytest.raises(TypeError, match="origin is for float64 points"):
        matrix3d.apply_points(t, points.astype(np.float32), origin=(0, 0, 0))
    with pytest.raises(TypeError, match="out must be float64"):
        matrix3d.apply_points(t, points, out=np.empty((10, 3), np.float32))


def test_points_origin_is_the_first_finite_point_rounded():
    points = np.array([[np.nan, 1, 2], [2.5, -3.5, -0.4], [9, 9, 9]])
    origin = matrix3d.points_origin(points)
    assert origin.dtype == np.float64 and origin.tolist() == [2, -4, 0]
    assert not np.signbit(origin[2])
    assert matrix3d.points_origin(np.full((4, 3), np.inf)).tolist() == [0, 0, 0]
    assert matrix3d.points_origin([[1.5, 2, 3]]).tolist() == [2, 2, 3]  # converted to float64


def c_normals(t, normals):
    out = np.empty_like(normals)
    message = ctypes.create_string_buffer(512)
    status = c.matrix3DMultiplyNormalsChecked(c_matrix(storage_of(t)), pointer(normals), pointer(out),
                                              len(normals), message, len(message))
    return out if status == 0 else message.value.decode()


def test_normals_give_the_c_bits():
    rng = np.random.default_rng(7)
    normals = rng.uniform(-1, 1, (500, 3)).astype(np.float32)
    normals[3] = 0
    rigid, scaled = TRANSFORMS[0], TRANSFORMS[1]
    assert_same_bits(matrix3d.apply_normals(rigid, normals), matrix3d.apply_directions(rigid, normals))
    expected = c_normals(scaled, normals)
    got = matrix3d.apply_normals(scaled, normals)
    assert_same_bits(got, expected)
    assert not got[3].any()
    np.testing.assert_allclose(np.linalg.norm(got, axis=1), np.linalg.norm(normals, axis=1), rtol=1e-6)
    copy = normals.copy()
    assert matrix3d.apply_normals(scaled, copy, out=copy) is copy
    assert_same_bits(copy, expected)
    singular = Transform(np.diag([1, 0, 1, 1]).astype(np.float32))
    line = c_normals(singular, normals)
    assert "(the inverse transpose of matrix3DMultiplyNormals)" in line
    with pytest.raises(ValueError) as refused:
        matrix3d.apply_normals(singular, normals)
    assert str(refused.value) == line


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
def test_a_pickled_transform_and_points_give_the_same_bits(protocol):
    t, points = TRANSFORMS[1], utm(300, 8)
    twin, copied = pickle.loads(pickle.dumps((t, points), protocol=protocol))
    assert_same_doubles(matrix3d.apply_points(twin, copied), matrix3d.apply_points(t, points))


def test_dask_takes_one_origin_for_the_whole_array():
    da = pytest.importorskip("dask.array")
    t = TRANSFORMS[0]
    points = utm(1000, 9)
    points[:150] = np.nan  # the first chunk has no finite point: the origin is the second's
    whole = matrix3d.apply_points(t, points)
    for chunks in ((100, 3), (333, 3), (1000, 3), (250, 1)):
        mapped = matrix3d.dask.apply_points(t, da.from_array(points, chunks=chunks))
        assert mapped.dtype == np.float64
        assert_same_doubles(mapped.compute(scheduler="synchronous"), whole)
    origin = (5e5, 4e6, 0)
    mapped = matrix3d.dask.apply_points(t, da.from_array(points, chunks=(100, 3)), origin=origin)
    assert_same_doubles(mapped.compute(scheduler="synchronous"), matrix3d.apply_points(t, points, origin=origin))
    normals = da.from_array(np.ones((10, 3), np.float32), chunks=(3, 3))
    assert_same_bits(matrix3d.dask.apply_normals(TRANSFORMS[1], normals).compute(scheduler="synchronous"),
                     matrix3d.apply_normals(TRANSFORMS[1], np.ones((10, 3), np.float32)))
    with pytest.raises(TypeError, match="origin is for float64 points"):
        matrix3d.dask.apply_points(t, da.from_array(points.astype(np.float32)), origin=origin)
