"""Transform.to_svg and _repr_svg_: the library's picture of a pose, the
bytes of `matrix3d draw` (the committed fixtures) and of
matrix3DDrawSVGChecked called through ctypes."""

import ctypes
import inspect
import pathlib
import re
import xml.etree.ElementTree as ET

import numpy as np
import pytest

import matrix3d
from matrix3d import Transform
from reference import c, c_library, c_matrix, storage_of

SVG = "{http://www.w3.org/2000/svg}"
FIXTURES = pathlib.Path(__file__).resolve().parents[2] / "tests" / "fixtures" / "draw"


def fixture(name):
    return (FIXTURES / name).read_text(encoding="utf-8")


def points_file(name):
    return np.loadtxt(FIXTURES / name, dtype=np.float32, ndmin=2)


@pytest.mark.parametrize("name", ["rotation", "scaled", "mirrored"])
def test_to_svg_is_the_tools_picture(name):
    # The fixtures are `matrix3d draw NAME.txt`'s bytes.
    assert Transform.read(FIXTURES / (name + ".txt")).to_svg() == fixture(name + ".svg")


def test_draw_svg_is_the_tools_picture_of_a_chain_with_points():
    # `matrix3d draw rotation.txt link.txt --points helix.txt`
    chain = [Transform.read(FIXTURES / "rotation.txt"), Transform.read(FIXTURES / "link.txt")]
    assert matrix3d.draw_svg(chain, points=points_file("helix.txt")) == fixture("chain.svg")
    assert matrix3d.draw_svg(iter(chain[:1])) == fixture("rotation.svg")


def c_svg(transforms, points=None, azimuth=None, elevation=None):
    """matrix3DDrawSVGChecked's SVG or refusal: (status, text)."""
    options = c_library.DrawOptions()
    c.matrix3DDrawOptionsInit(ctypes.byref(options))
    if azimuth is not None:
        options.azimuthDegrees = azimuth
    if elevation is not None:
        options.elevationDegrees = elevation
    if points is not None:
        points = np.ascontiguousarray(points, dtype=np.float32)
        options.points = points.ctypes.data_as(c_library.FloatPointer)
        options.pointCount = points.shape[0]
    poses = (c_library.Matrix * len(transforms))(*[c_matrix(storage_of(t)) for t in transforms])
    length = ctypes.c_size_t(0)
    message = ctypes.create_string_buffer(256)
    status = c.matrix3DDrawSVGChecked(poses, len(transforms), ctypes.byref(options), None, 0,
                                      ctypes.byref(length), message, 256)
    if status != 0:
        return status, message.value.decode()
    svg = ctypes.create_string_buffer(length.value + 1)
    assert c.matrix3DDrawSVGChecked(poses, len(transforms), ctypes.byref(options), svg,
                                    length.value + 1, ctypes.byref(length), message, 256) == 0
    return 0, svg.value.decode()


POSE = Transform.from_axis_angle((1, 2, 3), 40).with_translation(1.5, -0.5, 2)
CLOUD = np.random.default_rng(20270104).normal(size=(5000, 3)).astype(np.float32)


@pytest.mark.parametrize("arguments", [
    {},
    {"azimuth": -75.5, "elevation": 60},
    {"points": CLOUD},
    {"points": CLOUD[:7].astype(np.float64).tolist(), "azimuth": 300},
], ids=["default view", "turned", "points", "a list of points"])
def test_to_svg_is_the_librarys_svg(arguments):
    assert POSE.to_svg(**arguments) == c_svg([POSE], **arguments)[1]
    chain = [POSE, POSE.inverse(), Transform.translation(0, 0, -1)]
    assert matrix3d.draw_svg(chain, **arguments) == c_svg(chain, **arguments)[1]


def test_the_default_view_is_the_librarys():
    defaults = c_library.DrawOptions()
    c.matrix3DDrawOptionsInit(ctypes.byref(defaults))
    assert POSE.to_svg() == POSE.to_svg(azimuth=defaults.azimuthDegrees,
                                        elevation=defaults.elevationDegrees)
    assert POSE.to_svg() != POSE.to_svg(azimuth=defaults.azimuthDegrees + 10)
    assert "azimuth=%r" % defaults.azimuthDegrees in inspect.getdoc(Transform.to_svg).splitlines()[0]


def test_repr_svg_is_the_picture_jupyter_shows():
    svg = POSE._repr_svg_()
    assert isinstance(svg, str)
    assert svg == POSE.to_svg()
    root = ET.fromstring(svg)
    assert root.tag == SVG + "svg"
    assert root.findall(".//" + SVG + "script") == []


def test_repr_svg_of_a_pose_the_library_cannot_draw_is_none():
    # Jupyter and IPython then show the repr, as for an object with no picture.
    for transform in [Transform(np.diag([np.nan, 1, 1, 1])), Transform.translation(0, np.inf, 0)]:
        assert c_svg([transform])[0] == 1
        assert transform._repr_svg_() is None


@pytest.mark.parametrize("transform, arguments", [
    (Transform(np.diag([np.nan, 1, 1, 1])), {}),
    (Transform.translation(np.inf, 0, 0), {}),
    (POSE, {"azimuth": float("nan")}),
    (POSE, {"elevation": float("inf")}),
    (POSE, {"points": [[0, 0, 0], [1, np.nan, 0]]}),
], ids=["NaN block", "infinite translation", "NaN azimuth", "infinite elevation", "NaN point"])
def test_refusals_raise_the_librarys_line(transform, arguments):
    status, line = c_svg([transform], **arguments)
    assert status == 1 and line
    with pytest.raises(ValueError) as raised:
        transform.to_svg(**arguments)
    assert str(raised.value) == line
    with pytest.raises(ValueError) as raised:
        matrix3d.draw_svg([POSE, transform], **arguments)
    assert str(raised.value) == c_svg([POSE, transform], **arguments)[1]


def test_an_empty_chain_is_the_librarys_refusal():
    status, line = c_svg([])
    assert status == 1 and line
    with pytest.raises(ValueError, match="^%s$" % re.escape(line)):
        matrix3d.draw_svg([])
    with pytest.raises(TypeError, match="draw_svg: transforms must hold Transforms, not int"):
        matrix3d.draw_svg([POSE, 3])


@pytest.mark.parametrize("points, error, text", [
    (np.zeros((4, 2), dtype=np.float32), ValueError, r"to_svg: points must have shape \(N, 3\), not \(4, 2\)"),
    (np.array([["a", "b", "c"]]), TypeError, "to_svg: points must hold real numbers"),
])
def test_points_of_another_shape_or_type_are_refused(points, error, text):
    with pytest.raises(error, match=text):
        POSE.to_svg(points=points)
