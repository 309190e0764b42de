"""The array functions against the C library's array calls, bit for bit;
shapes, dtypes and layouts; out= and in place; several threads at once."""

import sys
import threading

import numpy as np
import pytest

import matrix3d
from matrix3d import Transform
from reference import assert_same_bits, c, c_matrix, pointer, storage_of, transform_of_storage

# Each row function, its item width and the C call it must match.
ROWS = [
    ("apply_points", matrix3d.apply_points, 3, c.matrix3DMultiplyPoints),
    ("apply_directions", matrix3d.apply_directions, 3, c.matrix3DMultiplyDirections),
    ("apply_vectors", matrix3d.apply_vectors, 4, c.matrix3DMultiplyVectors),
]
COUNTS = [0, 1, 2, 7, 8, 15, 16, 17, 1000]


def c_rows(c_function, t, values):
    out = np.empty_like(values)
    c_function(c_matrix(storage_of(t)), pointer(values), pointer(out), values.shape[0])
    return out


@pytest.fixture
def transforms(hard):
    """Hard matrices (NaNs, infinities, subnormals) and a rigid one."""
    return [transform_of_storage(s) for s in hard[-16 * 5:].reshape(5, 16)] + [
        Transform.from_euler("ZYX", (10, 20, 30)) @ Transform.translation(1, -2, 3)]


@pytest.mark.parametrize("name, function, width, c_function", ROWS, ids=[r[0] for r in ROWS])
def test_rows_give_the_c_bits(name, function, width, c_function, hard, transforms):
    for count in COUNTS:
        values = hard[: width * count].reshape(count, width)
        for t in transforms:
            expected = c_rows(c_function, t, values)
            assert_same_bits(function(t, values), expected)
            # Unaligned in memory (one float in) and in place.
            buffer = np.empty(width * count + 1, np.float32)
            shifted = buffer[1:].reshape(count, width)
            shifted[...] = values
            assert function(t, shifted, out=shifted) is shifted
            assert_same_bits(shifted, expected)


@pytest.mark.parametrize("name, function, width, c_function", ROWS, ids=[r[0] for r in ROWS])
def test_other_layouts_and_types_are_converted_once(name, function, width, c_function, hard):
    t = Transform.from_axis_angle((1, 2, 3), 40) @ Transform.translation(0.5, 0, -1)
    values = hard[:width * 50].reshape(50, width)
    expected = c_rows(c_function, t, values)
    wide = np.zeros((50, width + 2), np.float32)
    wide[:, 1:-1] = values
    read_only = values.copy()
    read_only.flags.writeable = False
    for given in (wide[:, 1:-1], np.asfortranarray(values), values.astype(">f4"), read_only):
        assert_same_bits(function(t, given), expected)
    small = np.arange(width * 4).reshape(4, width)
    converted = [small, small.tolist(), small.astype(np.uint8)]
    # float64 points take the double path (test_far_points.py).
    if name != "apply_points":
        converted.append(small.astype(np.float64))
    for given in converted:
        assert_same_bits(function(t, given), c_rows(c_function, t, small.astype(np.float32)))
    doubles = np.array([[0.1] * width])
    if name != "apply_points":
        assert_same_bits(function(Transform(), doubles), doubles.astype(np.float32))  # rounded once
    # A converted input is ours: it is mapped in place and returned, the caller's untouched.
    result = function(t, small)
    assert result.dtype == np.float32 and not np.shares_memory(result, small)


@pytest.mark.parametrize("name, function, width, c_function", ROWS, ids=[r[0] for r in ROWS])
def test_wrong_inputs_are_refused_clearly(name, function, width, c_function):
    t = Transform()
    good = np.zeros((4, width), np.float32)
    for bad, error, text in [
        (np.zeros((4, width + 1), np.float32), ValueError, "must have shape (N, %d), not (4, %d)" % (width, width + 1)),
        (np.zeros(width, np.float32), ValueError, "not (%d,)" % width),
        (np.zeros((2, 4, width), np.float32), ValueError, "must have shape"),
        (np.zeros((4, width), np.complex64), TypeError, "must hold real numbers"),
        (np.zeros((4, width), bool), TypeError, "must hold real numbers"),
        (np.array([["a"] * width]), TypeError, "must hold real numbers"),
        ([[object()] * width], TypeError, "must hold real numbers"),
    ]:
        with pytest.raises(error) as raised:
            function(t, bad)
        assert name in str(raised.value) and text in str(raised.value)
    read_only = np.zeros((4, width), np.float32)
    read_only.flags.writeable = False
    for out, error, text in [
        (np.zeros((4, width), np.float64), TypeError, "out must be float32"),
        (np.zeros((4, width), ">f4"), TypeError, "out must be float32"),
        (np.zeros((5, width), np.float32), ValueError, "out must have shape (4, %d), not (5, %d)" % (width, width)),
        (np.zeros((width, 4), np.float32).T, ValueError, "C-contiguous"),
        (read_only, ValueError, "read-only"),
        ([[0.0] * width] * 4, TypeError, "out must be a numpy array"),
    ]:
        with pytest.raises(error, match=None) as raised:
            function(t, good, out=out)
        assert text in str(raised.value)
    with pytest.raises(TypeError):
        function(np.eye(4), good)


def test_an_out_that_overlaps_its_input_gets_the_input_as_it_was(hard):
    t = Transform.from_axis_angle((0, 1, 0), 20) @ Transform.translation(3, 2, 1)
    buffer = hard[:3 * 101].copy()
    points = buffer[:300].reshape(100, 3)
    expected = c_rows(c.matrix3DMultiplyPoints, t, points.copy())
    out = buffer[3:].reshape(100, 3)
    matrix3d.apply_points(t, points, out=out)
    assert_same_bits(out, expected)


def stack_of(hard, count, offset=0):
    return hard[offset:offset + 16 * count].reshape(count, 4, 4).copy()


def c_many(a_h, b_h):
    """The C library's matrix3DMultiplyMany on H stacks (stored transposed)."""
    a, b = (np.ascontiguousarray(x.transpose(0, 2, 1)) for x in (a_h, b_h))
    out = np.empty_like(a)
    c.matrix3DMultiplyMany(pointer(out), pointer(a), pointer(b), a.shape[0])
    return out.transpose(0, 2, 1)


def test_compose_many_gives_the_c_bits(hard):
    for count in COUNTS:
        a, b = stack_of(hard, count), stack_of(hard, count, 16 * count)
        expected = c_many(a, b)
        assert_same_bits(matrix3d.compose_many(a, b), expected)
        one = Transform(a[0]) if count else Transform.from_euler("xyz", (1, 2, 3))
        assert_same_bits(matrix3d.compose_many(one, b), c_many(np.broadcast_to(one.as_matrix(), b.shape), b))
        assert_same_bits(matrix3d.compose_many(a, one), c_many(a, np.broadcast_to(one.as_matrix(), a.shape)))
        for out in (a, b):  # in place, either operand
            x, y = a.copy(), b.copy()
            target = x if out is a else y
            assert matrix3d.compose_many(x, y, out=target) is target
            assert_same_bits(target, expected)
    a = stack_of(hard, 3)
    assert [Transform(m) for m in matrix3d.compose_many(a, a)] == [Transform(m) @ Transform(m) for m in a]


def test_compose_many_refuses_mismatches():
    with pytest.raises(ValueError, match="as many matrices, not 2 and 3"):
        matrix3d.compose_many(np.zeros((2, 4, 4)), np.zeros((3, 4, 4)))
    with pytest.raises(TypeError, match="use a @ b"):
        matrix3d.compose_many(Transform(), Transform())
    with pytest.raises(ValueError, match=r"b must have shape \(N, 4, 4\), not \(2, 3, 4\)"):
        matrix3d.compose_many(Transform(), np.zeros((2, 3, 4)))


def test_threads_at_once_give_the_one_thread_bits(hard):
    points = np.tile(hard[:3 * 1000].reshape(1000, 3), (200, 1))
    transforms = [Transform.from_axis_angle((1, k, 2), 7 * k) @ Transform.translation(k, 1, -k)
                  for k in range(8)]
    expected = [matrix3d.apply_points(t, points) for t in transforms]
    results = [None] * len(transforms)
    start = threading.Barrier(len(transforms))

    def work(k):
        start.wait()
        for _ in range(5):
            results[k] = matrix3d.apply_points(transforms[k], points)
            matrix3d.apply_points(transforms[k], points.copy(), out=np.empty_like(points))

    threads = [threading.Thread(target=work, args=(k,)) for k in range(len(transforms))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for result, wanted in zip(results, expected):
        assert_same_bits(result, wanted)


def test_the_gil_is_released_during_a_call():
    """The main thread counts while another maps points. With a long switch
    interval, a thread that holds the GIL is not made to give it up during
    one call: the counter moves between the call's start and its return only
    if the call lets the GIL go."""
    points = np.zeros((20_000_000, 3), np.float32)
    t = Transform.translation(1, 2, 3)
    seen, counter = {}, [0]
    ready = threading.Event()

    def work():
        ready.wait()
        seen["before"] = counter[0]
        matrix3d.apply_points(t, points, out=points)
        seen["after"] = counter[0]

    interval = sys.getswitchinterval()
    sys.setswitchinterval(0.5)
    try:
        thread = threading.Thread(target=work)
        thread.start()
        ready.set()
        while thread.is_alive():
            counter[0] += 1
        thread.join()
    finally:
        sys.setswitchinterval(interval)
    assert seen["after"] > seen["before"]
    assert points[-1].tolist() == [1, 2, 3]


def test_help_says_what_each_function_does():
    for function, words in [(matrix3d.apply_points, "Maps points"),
                            (matrix3d.apply_directions, "without its translation"),
                            (matrix3d.apply_vectors, "homogeneous 4-vectors"),
                            (matrix3d.compose_many, "Many products")]:
        assert words in function.__doc__
