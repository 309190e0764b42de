"""Matrix files: the C writer's bytes, the C reader's numbers, and its
messages as MatrixFileError without ending the interpreter."""

import io
import locale
import os
import threading

import numpy as np
import pytest

import matrix3d
from matrix3d import MatrixFileError, Transform
from reference import (assert_same_bits, c, c_exit, c_matrix, c_read_checked, c_stream_bytes, storage_of,
                       transform_of_storage)

def test_write_gives_the_c_bytes_and_reads_back(hard, tmp_path):
    matrices = [transform_of_storage(s) for s in hard[:16 * 6].reshape(6, 16)]
    matrices.append(Transform.from_axis_angle((0, 0, 1), 90) @ Transform.translation(10, 0, -2.5))
    for exact, writer in ((True, c.matrix3DFileWriteExact), (False, c.matrix3DFileWrite)):
        for m in matrices:
            text = m.to_text(exact=exact)
            assert text == c_stream_bytes(lambda f: writer(f, c_matrix(storage_of(m))))
            if exact:
                assert text == m.to_text()
            path = tmp_path / "m.txt"
            m.write(path, exact=exact)
            assert path.read_bytes() == text
            back = Transform.read(path)
            assert Transform.read(str(path)) == back
            with open(path) as f:
                assert Transform.read(f) == back
            buffer = io.BytesIO()
            m.write(buffer, exact=exact)
            assert buffer.getvalue() == text
            stream = io.StringIO()
            m.write(stream, exact=exact)
            assert stream.getvalue() == text.decode()
            # What the file keeps is what the C reader reads.
            assert back == Transform.read(io.BytesIO(text)) == Transform.read(io.StringIO(text.decode()))
    turn = matrices[-1]
    assert Transform.read(io.BytesIO(turn.to_text(exact=False))) == turn


def bits_as_floats(patterns):
    return np.array(patterns, np.uint32).view(np.float32)


# Floats a matrix file must keep: six decimals read back as none of these.
AWKWARD = bits_as_floats([
    0x00000001, 0x80000001, 0x007FFFFF, 0x00800000,  # subnormals, the smallest normal
    0x7F7FFFFF, 0xFF7FFFFF, 0x80000000,              # +-FLT_MAX, -0
    0x7FC12345, 0xFFFFFFFF, 0x7FC00000, 0xFFC00000,  # quiet NaNs, with payloads and without
    0x7F800000, 0xFF800000,                          # +-inf
    0x3DCCCCCD, 0x3F5DB3D7, 0x3F7FFFFF, 0x3F800001,  # 0.1, cos 30, just below and above 1
    0x4B7FFFFF, 0x3A83126F, 0xB8D1B717,              # 16777215, 0.001, -1e-4
])


def test_write_reads_back_every_float_bit_for_bit(hard, tmp_path):
    # The twelve numbers of a file; the fourth row reads back as 0 0 0 1. A
    # signalling NaN reads back quiet (the C reader's parse), so the hard
    # floats' signalling NaNs are taken quiet here.
    values = np.concatenate([AWKWARD, hard[:12 * 40]])
    patterns = values.view(np.uint32)
    signalling = (patterns & 0x7FC00000) == 0x7F800000
    signalling &= (patterns & 0x007FFFFF) != 0
    values = np.where(signalling, (patterns | 0x00400000).view(np.float32), values)
    values = np.concatenate([values, np.zeros(-values.size % 12, np.float32)])
    path, path4x4 = tmp_path / "m.txt", tmp_path / "h.txt"
    lossy = 0
    for row in values.reshape(-1, 12):
        h = np.eye(4, dtype=np.float32)
        h[:3, :3] = row[:9].reshape(3, 3)
        h[:3, 3] = row[9:]
        t = Transform(h)
        t.write(path)
        assert Transform.read(path) == t
        assert Transform.read(io.StringIO(t.to_text().decode())) == t
        lossy += Transform.read(io.BytesIO(t.to_text(exact=False))) != t
        # The 4x4 text keeps them too.
        text = t.to_homogeneous_text()
        assert text == c_stream_bytes(lambda f: c.matrix3DHomogeneousWrite(f, c_matrix(storage_of(t))))
        t.write_homogeneous(path4x4)
        assert path4x4.read_bytes() == text
        assert Transform.read_homogeneous(path4x4) == t
        assert Transform.read_homogeneous(io.StringIO(text.decode())) == t
    assert lossy > 0  # six decimals lose some of them


def test_a_4x4_matrix_is_refused_by_read_and_taken_by_read_homogeneous(tmp_path):
    pose = Transform.from_euler("ZYX", (30, -10, 5)).with_translation(10, 20, 30)
    path = tmp_path / "pose.txt"
    np.savetxt(path, pose.as_matrix())  # as PDAL, Open3D and CloudCompare users have it
    content = path.read_bytes()
    status, message = c_read_checked(c.matrix3DFileReadStrictChecked, content)
    assert status == 3
    stream = io.BytesIO(b"junk\n" + content)
    stream.seek(5)
    for source in (path, io.StringIO(content.decode()), stream):
        with pytest.raises(MatrixFileError) as raised:
            Transform.read(source)
        assert str(raised.value) == message + ": read it with Transform.read_homogeneous"
    assert stream.tell() == 5  # where it stood, to be read as what it is
    assert Transform.read_homogeneous(stream) == pose
    assert Transform.read_homogeneous(path) == pose
    assert Transform.read_homogeneous(io.StringIO(content.decode())) == pose
    shift = Transform.translation(10, 20, 30)
    np.savetxt(path, shift.as_matrix(), fmt="%g")  # 1 0 0 10 / ... / 0 0 0 1
    assert Transform.read_homogeneous(path) == shift


ROWS = b"1 0 0 10\n0 1 0 20\n0 0 1 30\n"
BAD_4X4 = [
    ("fifteen numbers", ROWS + b"0 0 0\n"),
    ("seventeen numbers", ROWS + b"0 0 0 1 5\n"),
    ("last row", ROWS + b"0 0 1 1\n"),
    ("not a number", ROWS + b"0 0 0 one\n"),
    ("a matrix file", Transform.translation(10, 20, 30).to_text()),
    ("empty", b""),
]


@pytest.mark.parametrize("name, content", BAD_4X4, ids=[b[0] for b in BAD_4X4])
def test_malformed_4x4_texts_raise_the_c_message(name, content, tmp_path):
    status, message = c_read_checked(c.matrix3DHomogeneousReadChecked, content)
    assert status == 1 and message
    path = tmp_path / "bad.txt"
    path.write_bytes(content)
    for source in (path, io.BytesIO(content)):
        with pytest.raises(MatrixFileError) as raised:
            Transform.read_homogeneous(source)
        assert str(raised.value) == message


def test_file_format_is_the_c_description():
    assert matrix3d.file_format().encode() == c_stream_bytes(c.matrix3DFileFormat)


def test_read_takes_what_the_c_reader_takes():
    text = b"\xef\xbb\xbf0 -1 0 extra\r\n1, 0, 0\n0\t0\t1\n0x1p3 -inf nan\nmore lines\n"
    t = Transform.read(io.BytesIO(text))
    expected = np.eye(4, dtype=np.float32)
    expected[:3, :3] = [[0, -1, 0], [1, 0, 0], [0, 0, 1]]
    expected[:3, 3] = [8, -np.inf, np.nan]
    assert_same_bits(t.as_matrix(), expected)
    stream = io.BytesIO(b"junk" + text[3:])
    stream.seek(4)  # from where the file stands
    assert Transform.read(stream) == t


BAD_FILES = [
    ("empty", b""),
    ("three lines", b"1 0 0\n0 1 0\n0 0 1\n"),
    ("missing field", b"1 0 0\n0 1\n0 0 1\n0 0 0\n"),
    ("not a number", b"1 0 0\n0 1 0\n0 0 1\n0 x 0\n"),
    ("CR line ends", b"1 0 0\r0 1 0\r0 0 1\r0 0 0\r"),
    ("cut field", b"1 0 " + b"1" * 2000 + b"\n0 1 0\n0 0 1\n0 0 0\n"),
]


@pytest.mark.parametrize("name, content", BAD_FILES, ids=[b[0] for b in BAD_FILES])
def test_malformed_files_raise_the_c_message(name, content, tmp_path):
    path = tmp_path / "bad.txt"
    path.write_bytes(content)
    stderr, status = c_exit(
        "libc = ctypes.CDLL(None)\n"
        "libc.fopen.restype = ctypes.c_void_p\n"
        "c.matrix3DFileRead.argtypes = [ctypes.c_void_p, Matrix]\n"
        "c.matrix3DFileRead(libc.fopen(%r, b'rb'), Matrix())\n" % str(path).encode())
    assert status == 1 and stderr.count("\n") == 1
    for source in (path, io.BytesIO(content)):
        with pytest.raises(MatrixFileError) as raised:
            Transform.read(source)
        assert str(raised.value) == stderr[:-1]
    assert issubclass(MatrixFileError, ValueError)


def test_missing_and_unreadable_files_are_os_errors(tmp_path):
    with pytest.raises(FileNotFoundError):
        Transform.read(tmp_path / "none.txt")
    with pytest.raises(TypeError):
        Transform.read(42)
    with pytest.raises(ValueError, match="null byte"):
        Transform.read(str(tmp_path) + "\0x")
    # A directory opens, and its read fails: the C reader's message.
    stderr, status = c_exit(
        "libc = ctypes.CDLL(None)\n"
        "libc.fopen.restype = ctypes.c_void_p\n"
        "c.matrix3DFileRead.argtypes = [ctypes.c_void_p, Matrix]\n"
        "c.matrix3DFileRead(libc.fopen(%r, b'rb'), Matrix())\n" % str(tmp_path).encode())
    assert status == 1
    with pytest.raises(OSError) as raised:
        Transform.read(tmp_path)
    assert str(raised.value) == stderr[:-1]
    assert not isinstance(raised.value, MatrixFileError)


def test_a_file_object_is_read_only_as_far_as_four_lines():
    text = b"0 -1 0\n1 0 0\n0 0 1\n2 0 1\n"
    stream = io.BytesIO(text + b"9" * 10_000_000)
    assert Transform.read(stream) == Transform.read(io.BytesIO(text))
    assert stream.tell() < 100_000


def pipe_holding(data, mode, buffering=-1):
    """The read end of a pipe that a thread fills with data, then closes."""
    read_end, write_end = os.pipe()

    def fill():
        with open(write_end, "wb") as f:
            f.write(data)

    threading.Thread(target=fill, daemon=True).start()
    return open(read_end, mode, buffering=buffering)


# A stream holding two matrices, each ended by a line end: binary, text and
# pipes, which cannot seek.
TWO_MATRIX_STREAMS = [
    ("BytesIO", io.BytesIO),
    ("StringIO", lambda data: io.StringIO(data.decode())),
    ("text file", lambda data: io.TextIOWrapper(io.BytesIO(data), encoding="utf-8")),
    ("pipe", lambda data: pipe_holding(data, "rb")),
    ("unbuffered pipe", lambda data: pipe_holding(data, "rb", 0)),
    ("text pipe", lambda data: pipe_holding(data, "r")),
]


@pytest.mark.parametrize("name, stream_of", TWO_MATRIX_STREAMS, ids=[s[0] for s in TWO_MATRIX_STREAMS])
def test_matrices_in_one_stream_read_one_after_another(name, stream_of, tmp_path):
    first = Transform.from_axis_angle((0, 0, 1), 30).with_translation(1, 2, 3)
    second = Transform.from_euler("ZYX", (10, 20, 30)).with_translation(-4, 0.5, 1e-3)
    # A first line longer than a line the reader looks at: read past whole.
    long_first = b"1 0 0" + b" " * 200_000 + b"\n0 1 0\n0 0 1\n7 8 9\n"
    (tmp_path / "long.txt").write_bytes(long_first)
    third = Transform.read(tmp_path / "long.txt")
    data = first.to_text() + b"\n" + second.to_text() + b"\r\n" + long_first + first.to_text()
    with stream_of(data) as stream:
        assert [Transform.read(stream) for _ in range(4)] == [first, second, third, first]
        with pytest.raises(MatrixFileError, match="Matrix File is Wrong"):
            Transform.read(stream)  # nothing left


def test_a_text_file_being_iterated_reads_from_where_it_stands(tmp_path):
    # Its position cannot be told during next(): the refusal is still the
    # reader's.
    path = tmp_path / "m.txt"
    path.write_bytes(b"header\n1 0 0\n0 1 0\n0 0 1\n4 5 6\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n")
    with open(path) as f:
        assert next(f) == "header\n"
        assert Transform.read(f) == Transform.translation(4, 5, 6)
        with pytest.raises(MatrixFileError, match="read it with Transform.read_homogeneous"):
            Transform.read(f)


def test_describe_is_the_tools_description():
    turn = Transform.read(io.BytesIO(b"0 -1 0\n1 0 0\n0 0 1\n2 0 1\n"))
    lines = turn.describe().splitlines()
    assert lines[0] == "translation:    (2, 0, 1)"
    assert lines[1] == "rotation:       90 degrees about (0, 0, 1)"
    assert lines[-1] == "verdict:        rigid"
    assert Transform(np.diag([2, 1, 1, 1])).describe().endswith(
        "verdict:        not rigid (scale or shear): invert gives the general inverse\n")


def test_describe_does_not_depend_on_the_locale():
    transforms = [
        Transform.from_axis_angle((-2, 1, 0.5), 33.3).with_translation(0.1, -2.5e-7, 3e20),
        Transform(np.array([[1.5, 0.25, 0, 1234.5], [0, 1, 0, 0], [0, 0, -0.75, 0], [0, 0, 0, 1]])),
    ]
    saved = locale.setlocale(locale.LC_ALL)
    try:
        locale.setlocale(locale.LC_ALL, "C")
        in_c = [t.describe() for t in transforms]
        try:
            locale.setlocale(locale.LC_ALL, "de_DE.UTF-8")
        except locale.Error:
            pytest.skip("no de_DE.UTF-8 locale installed")
        assert locale.localeconv()["decimal_point"] == ","
        assert [t.describe() for t in transforms] == in_c
    finally:
        locale.setlocale(locale.LC_ALL, saved)
