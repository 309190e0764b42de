"""The examples of python/README.md run as written and print what they say.

Each ```python block runs in a fresh interpreter (the one running the
tests, so the package under test); a line `print(...)  # text` says what
it prints, compared with the output, blanks and line ends aside.
"""

import importlib.util
import pathlib
import re
import subprocess
import sys

import pytest

README = pathlib.Path(__file__).resolve().parents[1] / "README.md"
BLOCKS = re.findall(r"^```python\n(.*?)^```", README.read_text(encoding="utf-8"), re.S | re.M)


def printed(block):
    return [line.split("  # ", 1)[1] for line in block.splitlines()
            if line.lstrip().startswith("print(") and "  # " in line]


def words(text):
    return " ".join(text.split())


def test_the_blocks_are_found():
    # The opening example, and what it prints, is among them.
    opening = [block for block in BLOCKS if "apply_points(pose, points)" in block]
    assert opening and printed(opening[0]) == ["[[1. 3. 3.] [0. 2. 3.]]"]


@pytest.mark.parametrize("block", BLOCKS, ids=lambda b: b.splitlines()[0][:40])
def test_example_runs_and_prints_what_it_says(block, tmp_path):
    for module in re.findall(r"^\s*(?:from|import) (dask)\b", block, re.M):
        if importlib.util.find_spec(module) is None or importlib.util.find_spec("distributed") is None:
            pytest.skip("needs python3-dask and python3-distributed")
    script = tmp_path / "example.py"
    script.write_text(block, encoding="utf-8")
    result = subprocess.run([sys.executable, str(script)], cwd=tmp_path, capture_output=True,
                            text=True, timeout=600)
    assert result.returncode == 0, result.stderr
    assert words(result.stdout) == words(" ".join(printed(block)))
