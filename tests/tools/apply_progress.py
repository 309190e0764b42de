"""matrix3d apply's progress line: on standard error when it is a terminal
and the input takes more than about a second, never when it is not a
terminal, never with --quiet. Usage: apply_progress.py MATRIX3D"""
import os
import pty
import subprocess
import sys
import tempfile
import time

tool = sys.argv[1]
with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
    f.write("0 -1 0\n1 0 0\n0 0 1\n2 0 1\n")
    pose = f.name


def drained(master):
    """Everything the terminal's other end has shown, to its end."""
    got = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:
            break
        if not chunk:
            break
        got += chunk
    return got


def run(args, terminal):
    """Feeds points through a pipe, pausing past a second; what standard
    error got."""
    if terminal:
        master, slave = pty.openpty()
        err = slave
    else:
        err = subprocess.PIPE
    child = subprocess.Popen([tool, "apply"] + args + [pose], stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=err)
    child.stdin.write(b"1 2 3\n" * 5000)
    child.stdin.flush()
    time.sleep(1.5)
    child.stdin.write(b"4 5 6\n" * 5000)
    child.stdin.close()
    if terminal:
        os.close(slave)
        got = b""
        while True:
            try:
                chunk = os.read(master, 4096)
            except OSError:  # the terminal closed with the child
                break
            if not chunk:
                break
            got += chunk
        os.close(master)
        status = child.wait()
    else:
        got = child.stderr.read()
        status = child.wait()
    assert status == 0, (args, status, got)
    return got


def run_file():
    """A file on standard input, the output read slowly: past a second the
    progress names the file's size."""
    with tempfile.NamedTemporaryFile("wb", suffix=".txt", delete=False) as f:
        f.write(b"1.5 2.5 3.5\n" * 2000000)
        points = f.name
    master, slave = pty.openpty()
    with open(points, "rb") as source:
        child = subprocess.Popen([tool, "apply", pose], stdin=source, stdout=subprocess.PIPE,
                                 stderr=slave)
        child.stdout.read(1 << 16)
        time.sleep(1.5)
        child.stdout.read()
        status = child.wait()
    os.close(slave)
    got = drained(master)
    os.close(master)
    os.remove(points)
    assert status == 0, status
    return got


sized = run_file()
assert b"matrix3d: standard input: " in sized and b"% (" in sized and b" of 22.9 MiB)" in sized, sized

shown = run([], True)
assert b"matrix3d: standard input: " in shown and b" points (" in shown, shown
# Cleared at the end: blanks over it, the cursor back at its start.
assert shown.endswith(b"\r"), shown
assert shown.rstrip(b"\r").endswith(b" "), shown
assert run(["--quiet"], True) == b"", "--quiet"


def run_typed():
    """Points typed at a terminal: no progress line through them."""
    master, slave = pty.openpty()
    typed, keyboard = pty.openpty()
    child = subprocess.Popen([tool, "apply", pose], stdin=keyboard, stdout=subprocess.DEVNULL,
                             stderr=slave)
    os.write(typed, b"1 2 3\n")
    time.sleep(1.5)
    os.write(typed, b"4 5 6\n\x04")
    status = child.wait()
    os.close(slave)
    os.close(keyboard)
    got = drained(master)
    os.close(master)
    os.close(typed)
    assert status == 0, status
    return got


assert run_typed() == b"", "typed points"
assert run([], False) == b"", "not a terminal"
os.remove(pose)
print("progress: of a file and of a pipe on a terminal; not with --quiet, not into a pipe, "
      "not through typed points")
