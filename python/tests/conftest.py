"""Fixtures of the tests of the matrix3d package (helpers: reference.py)."""

import pytest

from reference import hard_floats


@pytest.fixture(scope="session")
def hard():
    """A few thousand hard floats, for the tables of the tests."""
    return hard_floats(20261230, 40000)
