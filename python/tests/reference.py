"""What the tests of the matrix3d package share: the C reference.

The reference for every result is the C library itself, called through
ctypes: its functions are visible in the extension module, which links the
static library. `c` is that library; `c_call` runs an exiting function in a
child process and gives its standard error line and exit status.
"""

import ctypes
import os
import subprocess
import sys

import numpy as np

import c_library
import matrix3d
from matrix3d import _matrix3d

LIBRARY_PATH = _matrix3d.__file__

Matrix, FloatPointer = c_library.Matrix, c_library.FloatPointer
c = c_library.load(LIBRARY_PATH)


def bits(values):
    """The bits of float32 values, as uint32: NaN payloads and zero signs count."""
    return np.ascontiguousarray(values, dtype=np.float32).view(np.uint32)


def assert_same_bits(actual, expected):
    actual, expected = bits(actual), bits(expected)
    assert actual.shape == expected.shape
    different = np.flatnonzero(actual.ravel() != expected.ravel())
    assert different.size == 0, "%d of %d floats differ, first at %d: %08x, not %08x" % (
        different.size, actual.size, different[0],
        actual.ravel()[different[0]], expected.ravel()[different[0]])


# The library's storage order (m[j][i] = H(i, j)) and H row-major.
def storage_of(t):
    return np.ascontiguousarray(t.as_matrix().T).ravel()


def transform_of_storage(storage):
    return matrix3d.Transform(np.asarray(storage, dtype=np.float32).reshape(4, 4).T.copy())


def c_matrix(storage):
    return Matrix.from_buffer_copy(np.ascontiguousarray(storage, dtype=np.float32).tobytes())


def storage_of_c(matrix):
    return np.frombuffer(bytes(matrix), dtype=np.float32).copy()


def pointer(array):
    return array.ctypes.data_as(FloatPointer)


_libc = ctypes.CDLL(None)
_libc.tmpfile.restype = ctypes.c_void_p
_libc.fread.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_size_t, ctypes.c_void_p]
_libc.fread.restype = ctypes.c_size_t
for _name in ("rewind", "fflush", "fclose"):
    getattr(_libc, _name).argtypes = [ctypes.c_void_p]
c.matrix3DFileWrite.argtypes = [ctypes.c_void_p, Matrix]
c.matrix3DFileWriteExact.argtypes = [ctypes.c_void_p, Matrix]
c.matrix3DHomogeneousWrite.argtypes = [ctypes.c_void_p, Matrix]
_libc.fwrite.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_size_t, ctypes.c_void_p]
for _name in ("matrix3DFileReadStrictChecked", "matrix3DHomogeneousReadChecked"):
    getattr(c, _name).argtypes = [ctypes.c_void_p, Matrix, ctypes.c_char_p, ctypes.c_size_t]
    getattr(c, _name).restype = ctypes.c_int
c.matrix3DFileFormat.argtypes = [ctypes.c_void_p]


def c_stream_bytes(write):
    """The bytes that write(stream) puts in a C stream (a tmpfile)."""
    stream = _libc.tmpfile()
    try:
        write(stream)
        _libc.fflush(stream)
        _libc.rewind(stream)
        text = ctypes.create_string_buffer(1 << 16)
        n = _libc.fread(text, 1, 1 << 16, stream)
        return text.raw[:n]
    finally:
        _libc.fclose(stream)


def c_read_checked(reader, content):
    """(status, message) of a checked C reader, such as
    c.matrix3DHomogeneousReadChecked, on a stream holding content."""
    stream = _libc.tmpfile()
    try:
        _libc.fwrite(content, 1, len(content), stream)
        _libc.rewind(stream)
        matrix, message = Matrix(), ctypes.create_string_buffer(512)
        status = reader(stream, matrix, message, len(message))
        return status, message.value.decode()
    finally:
        _libc.fclose(stream)


def c_exit(script):
    """Runs `script` (Python with `c`, the C library, and `Matrix` defined) in a
    child process: (standard error, exit status) of a C function that ends it."""
    prelude = (
        "import ctypes, sys\n"
        "sys.path.insert(0, %r)\n"
        "import c_library\n"
        "c, Matrix = c_library.load(%r), c_library.Matrix\n" % (os.path.dirname(__file__), LIBRARY_PATH)
    )
    done = subprocess.run([sys.executable, "-c", prelude + script], capture_output=True, text=True)
    return done.stderr, done.returncode


_BLOCK = 256


def _starts(advance, count):
    """The first count positions of the walk 0, advance[0], ... through raw
    positions, in blocks of _BLOCK positions at once: for each block and each
    of the three places a walk may enter it, where it leaves; then the
    blocks are chained, and the walk marked along the chosen entries."""
    blocks = advance.size // _BLOCK
    begin = np.arange(blocks, dtype=np.int64) * _BLOCK
    end = begin + _BLOCK

    def walk(p, visited=None):
        for _ in range(_BLOCK // 2 + 1):
            inside = p < end
            if visited is not None:
                visited[p[inside]] = True
            p = np.where(inside, p + advance[np.minimum(p, advance.size - 1)], p)
        return p - end

    exits = np.stack([walk(begin + e) for e in range(3)], axis=1).tolist()
    entry, e = [], 0
    for b in range(blocks):
        entry.append(e)
        e = exits[b][e]
    visited = np.zeros(advance.size, dtype=bool)
    walk(begin + np.array(entry, dtype=np.int64), visited)
    return np.flatnonzero(visited)[:count]


def hard_floats(seed, count):
    """count floats of the C tests' HardFloats(seed) stream (tests/support/
    reference.cpp): signed zeros, subnormals, infinities, signalling NaNs with
    payloads, huge and tiny numbers, +-1 and ordinary magnitudes, drawn from
    std::mt19937(seed) (numpy's legacy RandomState seeds it the same way)."""
    raw = np.random.RandomState(seed).randint(0, 2**32, size=3 * count + 3 + _BLOCK, dtype=np.uint32)
    # Each float takes two draws, or three for the ordinary kinds (7 to 15).
    p = _starts((2 + (raw % 16 >= 7)).astype(np.int64), count)
    kind, b, extra = raw[p] % 16, raw[p + 1], raw[p + 2]
    sign = b & 0x80000000
    low23, shifted = b & 0x7FFFFF, (b >> 9) & 0x7FFFFF
    pattern = np.select(
        [kind == 0, kind == 1, kind == 2, kind == 3, kind == 4, kind == 5, kind == 6],
        [
            sign,
            sign | low23,
            sign | 0x7F800000,
            sign | 0x7F800000 | ((b & 0x3FFFFF) | 1),
            sign | ((0xF0 + b % 15) << 23) | shifted,
            sign | ((1 + b % 24) << 23) | shifted,
            sign | 0x3F800000,
        ],
        sign | ((107 + extra % 40) << 23) | low23,
    )
    return pattern.view(np.float32)
