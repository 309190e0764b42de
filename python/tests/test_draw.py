"""Transform.to_svg and _repr_svg_: the library's picture of a pose, the
bytes of `matrix3d draw` (the committed fixtures) and of
matrix3DDrawSVGChecked called through ctypes."""

import ctypes
import inspect
import xml.etree.ElementTree as ET

import numpy as np
import pytest

from matrix3d import Transform
from reference import c, c_library, c_matrix, storage_of

SVG = "{http://www.w3.org/2000/svg}"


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


@pytest.mark.parametrize("points, error, text", [
    (np.zeros((4, 2), dtype=np.float32), ValueError, r"to_svg: points must have shape \(N, 3\), not \(4, 2\)"),
    (np.array([["a", "b", "c"]]), TypeError, "to_svg: points must hold real numbers"),
])
def test_points_of_another_shape_or_type_are_refused(points, error, text):
    with pytest.raises(error, match=text):
        POSE.to_svg(points=points)
