"""The pictures of `matrix3d draw` (tests/fixtures/draw/), looked at.

Parsed with xml.etree: the SVG holds what the picture promises (four views,
the world's and each pose's axes in their colours and labelled, the cube
before and after, the points and their box, the caption), in the places the
pose puts them. Rendered by headless Chromium: the pixel at the end of each
axis that nothing covers has the axis's colour.

The fixtures are the tool's output byte for byte (tests/draw_tool_test.cpp);
MATRIX3D_TOOL, when set, is the tool whose describe the captions follow.
Without chromium the pixel tests skip, unless MATRIX3D_REQUIRE_CHROMIUM is
set (CI's js section, which installs it).
"""

import math
import os
import re
import shutil
import struct
import subprocess
import tempfile
import xml.etree.ElementTree as ET
import zlib
from pathlib import Path

import pytest

FIXTURES = Path(__file__).resolve().parent.parent / "fixtures" / "draw"
SVG = "{http://www.w3.org/2000/svg}"
COLOURS = {"x": (0xD6, 0x27, 0x28), "y": (0x2C, 0xA0, 0x2C), "z": (0x1F, 0x77, 0xB4)}
VIEWS = ["oblique", "top", "front", "side"]
# Screen right and up of each orthographic view, as world axis indices.
ORTHO = {"top": (0, 1), "front": (0, 2), "side": (1, 2)}
AXIS_LENGTH = 1.25  # a pose's axes, in its units
WORLD_LENGTH = 1.5

# Each fixture: the pose files and the points file it was drawn from.
CASES = {
    "rotation": (["rotation.txt"], None),
    "scaled": (["scaled.txt"], None),
    "mirrored": (["mirrored.txt"], None),
    "chain": (["rotation.txt", "link.txt"], "helix.txt"),
}


def read_pose(name):
    """A matrix file: rows of A, then the translation."""
    rows = [[float(v) for v in line.split()] for line in (FIXTURES / name).read_text().splitlines()[:4]]
    return [r[:3] for r in rows[:3]], rows[3][:3]


def read_points(name):
    return [[float(v) for v in line.split()] for line in (FIXTURES / name).read_text().splitlines() if line.strip()]


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def numbers(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]


def classes(element):
    return element.get("class", "").split()


def parse(name):
    return ET.parse(FIXTURES / f"{name}.svg").getroot()


def view_groups(root):
    return [g for g in root.iter(f"{SVG}g") if "view" in classes(g)]


def find_class(parent, cls):
    return [e for e in parent.iter() if cls in classes(e)]


def path_points(d):
    """The end points of a path's M and L commands, in order, and whether each is a move."""
    points = []
    for command, x, y in re.findall(r"([ML])(-?[\d.]+) (-?[\d.]+)", d):
        points.append((command == "M", float(x), float(y)))
    return points


@pytest.fixture(scope="module", params=list(CASES))
def fixture(request):
    return request.param


def test_a_self_contained_svg(fixture):
    text = (FIXTURES / f"{fixture}.svg").read_text(encoding="ascii")
    root = ET.fromstring(text)
    assert root.tag == f"{SVG}svg"
    width, height = float(root.get("width")), float(root.get("height"))
    assert numbers(root.get("viewBox")) == [0, 0, width, height]
    assert root.get("font-family") in ("sans-serif", "serif", "monospace")
    for element in root.iter():
        assert element.tag.split("}")[1] not in ("script", "style", "image", "foreignObject", "a")
        for attribute, value in element.attrib.items():
            assert "href" not in attribute and "url(" not in value and not attribute.startswith("on")
    size = len(text.encode())
    assert size < (8000 if CASES[fixture][1] is None else 40000), size


def test_four_views_each_with_the_world_the_cubes_and_every_pose(fixture):
    files, points = CASES[fixture]
    root = parse(fixture)
    views = view_groups(root)
    assert [classes(v)[1] for v in views] == VIEWS
    for view in views:
        children = list(view)
        world = find_class(view, "world")
        assert len(world) == 1
        ends = path_points(world[0].get("d"))
        assert [m for m, _, _ in ends] == [True, False] * 3
        assert len({(x, y) for m, x, y in ends if m}) == 1, "the world's axes start at its origin"
        before, after = find_class(view, "cube-before"), find_class(view, "cube-after")
        assert len(before) == len(after) == 1
        assert before[0].get("stroke-dasharray") and not after[0].get("stroke-dasharray")
        assert children.index(before[0]) < children.index(after[0]), "after is drawn over before"
        assert len(path_points(after[0].get("d"))) == 16  # two faces of four, four edges of two
        poses = find_class(view, "pose")
        assert [p.get("data-pose") for p in poses] == [str(n + 1) for n in range(len(files))]
        assert children.index(after[0]) < children.index(poses[0])
        for pose in poses:
            axes = find_class(pose, "axis")
            assert sorted(classes(a)[1] for a in axes) == ["x", "y", "z"]
            for axis in axes:
                name = classes(axis)[1]
                colour = "#%02x%02x%02x" % COLOURS[name]
                assert axis.get("stroke") == colour and axis.get("fill") == colour
                line, circle, label = axis.find(f"{SVG}line"), axis.find(f"{SVG}circle"), axis.find(f"{SVG}text")
                assert (line.get("x2"), line.get("y2")) == (circle.get("cx"), circle.get("cy"))
                assert label.text == name
        chain = find_class(view, "chain")
        assert len(chain) == (1 if len(files) > 1 else 0)
        for cls in ("points-before", "points-after", "box-before", "box-after"):
            assert len(find_class(view, cls)) == (1 if points else 0)
        if points:
            for cls in ("points-before", "points-after"):
                dots = find_class(view, cls)[0].get("d").count("h0")
                assert dots == min(len(read_points(points)), 2000)


def ortho_scale(view, right):
    """An orthographic view's scale: the world's axis along screen right, drawn, over its
    length; and where the world's origin is drawn."""
    d = path_points(find_class(view, "world")[0].get("d"))
    (_, ox, oy), (_, ex, ey) = d[2 * right], d[2 * right + 1]
    return math.hypot(ex - ox, ey - oy) / WORLD_LENGTH, (ox, oy)


def axis_lines(view, pose_number):
    pose = [p for p in find_class(view, "pose") if p.get("data-pose") == str(pose_number)][0]
    lines = {}
    for axis in find_class(pose, "axis"):
        line = axis.find(f"{SVG}line")
        lines[classes(axis)[1]] = [float(line.get(k)) for k in ("x1", "y1", "x2", "y2")]
    return lines


def test_each_view_puts_each_pose_where_it_is(fixture):
    """Origins, axes and mapped points where the pose's numbers put them, to the
    0.1 pixel the SVG is written to."""
    files, points = CASES[fixture]
    views = {classes(v)[1]: v for v in view_groups(parse(fixture))}
    scales = []
    for name, (right, up) in ORTHO.items():
        view = views[name]
        scale, (ox, oy) = ortho_scale(view, right)
        scales.append(scale)
        for n, file in enumerate(files, 1):
            a, b = read_pose(file)
            lines = axis_lines(view, n)
            for k, axis in enumerate("xyz"):
                x1, y1, x2, y2 = lines[axis]
                assert x1 == pytest.approx(ox + scale * b[right], abs=0.2)
                assert y1 == pytest.approx(oy - scale * b[up], abs=0.2)
                # column k of A, as the matrix file's rows give it
                assert x2 - x1 == pytest.approx(scale * AXIS_LENGTH * a[right][k], abs=0.2)
                assert y2 - y1 == pytest.approx(-scale * AXIS_LENGTH * a[up][k], abs=0.2)
        if points:
            a, b = read_pose(files[-1])
            dots = path_points(find_class(view, "points-after")[0].get("d"))
            for p, (_, x, y) in zip(read_points(points), dots):
                image = [sum(a[i][j] * p[j] for j in range(3)) + b[i] for i in range(3)]
                assert (x, y) == (pytest.approx(ox + scale * image[right], abs=0.2),
                                  pytest.approx(oy - scale * image[up], abs=0.2))
    # One scale, to what the 0.1 pixel ends of a world axis tell.
    assert max(scales) - min(scales) < 0.15, scales
    # The oblique view: turned by its title's azimuth, raised by its elevation.
    oblique = views["oblique"]
    azimuth, elevation = (math.radians(v) for v in numbers(oblique.find(f"{SVG}text").text))
    r = (math.cos(azimuth), math.sin(azimuth), 0)
    u = (-math.sin(elevation) * math.sin(azimuth), math.sin(elevation) * math.cos(azimuth), math.cos(elevation))
    d = path_points(find_class(oblique, "world")[0].get("d"))
    ox, oy = d[0][1], d[0][2]
    drawn = [(d[i][1] - ox, d[i][2] - oy) for i in (1, 3, 5)]
    scale = math.hypot(*drawn[2]) / (WORLD_LENGTH * u[2])  # z is upright
    for k in range(3):
        assert drawn[k][0] == pytest.approx(scale * WORLD_LENGTH * r[k], abs=0.2)
        assert drawn[k][1] == pytest.approx(-scale * WORLD_LENGTH * u[k], abs=0.2)
    for n, file in enumerate(files, 1):
        a, b = read_pose(file)
        for k, (x1, y1, x2, y2) in enumerate(axis_lines(oblique, n)[axis] for axis in "xyz"):
            column = [a[i][k] for i in range(3)]
            assert x2 - x1 == pytest.approx(scale * AXIS_LENGTH * dot(r, column), abs=0.2)
            assert y2 - y1 == pytest.approx(-scale * AXIS_LENGTH * dot(u, column), abs=0.2)


def caption_lines(root):
    group = [g for g in root.iter(f"{SVG}g") if "caption" in classes(g)][0]
    return [t.text for t in group.findall(f"{SVG}text")]


def test_the_caption_says_what_describe_says(fixture):
    files, _ = CASES[fixture]
    lines = caption_lines(parse(fixture))
    assert len(lines) == len(files)
    tool = os.environ.get("MATRIX3D_TOOL")
    for n, (line, file) in enumerate(zip(lines, files), 1):
        if len(files) > 1:
            assert line.startswith(f"pose {n}: ")
            line = line[len(f"pose {n}: "):]
        a, b = read_pose(file)
        det = (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
               + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))
        words = line.split(", translation")[0]
        if file == "scaled.txt":
            assert words == "scaled"
        elif file == "mirrored.txt":
            assert words == "mirrored"
        else:
            assert re.fullmatch(r"rotation [\d.]+\u00b0 about \(.*\)", words), words
        if det < 0:
            assert line.endswith(f"det {det:.0f}")
        if tool is None:
            continue
        described = subprocess.run([tool, "describe", str(FIXTURES / file)], capture_output=True, text=True,
                                   check=True).stdout
        field = dict(l.split(":", 1) for l in described.splitlines())
        assert numbers(line.split("translation")[1])[:3] == pytest.approx(numbers(field["translation"]), abs=0.0051)
        if words.startswith("rotation"):
            assert numbers(words) == pytest.approx(numbers(field["rotation"]), abs=0.0051)
        else:
            assert numbers(line.split("det")[1]) == pytest.approx(numbers(field["determinant"]), abs=0.0051)


# --- pixels --------------------------------------------------------------

CHROMIUM = os.environ.get("CHROMIUM", shutil.which("chromium") or "/usr/bin/chromium")


def png_pixels(data):
    """The rows of an 8-bit RGB or RGBA PNG, as (r, g, b) tuples."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(row[x * channels:x * channels + 3]) for x in range(width)])
        previous = row
    return rows


def screenshots(names):
    """Each fixture rendered at its own size, one chromium per fixture, side by side."""
    work = Path(tempfile.mkdtemp(prefix="matrix3d-draw-"))
    runs = {}
    for name in names:
        root = parse(name)
        size = f"{int(float(root.get('width')))},{int(float(root.get('height')))}"
        flags = ["--headless", "--disable-gpu", "--no-first-run", "--hide-scrollbars",
                 "--force-device-scale-factor=1", f"--window-size={size}",
                 f"--user-data-dir={work / name}", f"--screenshot={work / name}.png"]
        if hasattr(os, "getuid") and os.getuid() == 0:
            flags.append("--no-sandbox")
        runs[name] = subprocess.Popen([CHROMIUM, *flags, (FIXTURES / f"{name}.svg").as_uri()],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pixels = {}
    for name, run in runs.items():
        run.wait(timeout=120)
        pixels[name] = png_pixels((work / f"{name}.png").read_bytes())
    shutil.rmtree(work, ignore_errors=True)
    return pixels


@pytest.fixture(scope="module")
def rendered():
    if not os.path.exists(CHROMIUM):
        if os.environ.get("MATRIX3D_REQUIRE_CHROMIUM"):
            pytest.fail(f"no {CHROMIUM} (Debian: chromium)")
        pytest.skip(f"no {CHROMIUM} (Debian: chromium)")
    return screenshots(list(CASES))


def shapes_in_order(root):
    """What each element paints, in document order: ("segment", x1, y1, x2, y2, half width),
    ("disc", x, y, radius) or ("box", x0, y0, x1, y1), with the element's axis end if it is one."""
    shapes = []

    def walk(element, width):
        width = float(element.get("stroke-width", width))
        tag = element.tag.split("}")[1]
        if tag == "line":
            shapes.append(("segment", *(float(element.get(k)) for k in ("x1", "y1", "x2", "y2")), width / 2))
        elif tag == "circle":
            shapes.append(("disc", float(element.get("cx")), float(element.get("cy")),
                           float(element.get("r")) + width / 2, element))
        elif tag == "text" and element.text:
            x, y = float(element.get("x")), float(element.get("y"))
            half = 3.5 * len(element.text) if element.get("text-anchor", "") != "start" else 0
            shapes.append(("box", x - half - 1, y - 10, x + 7 * len(element.text) + 1, y + 3))
        elif tag == "path":
            d = element.get("d")
            for x, y in re.findall(r"M(-?[\d.]+) (-?[\d.]+)h0", d):
                shapes.append(("disc", float(x), float(y), width / 2, None))
            last = start = None
            for command, x, y in re.findall(r"([MLZ])(?:(-?[\d.]+) (-?[\d.]+))?", d):
                if command == "Z":
                    point = start
                else:
                    point = (float(x), float(y))
                if command != "M" and last is not None:
                    shapes.append(("segment", *last, *point, width / 2))
                if command == "M":
                    start = point
                last = point
        for child in element:
            walk(child, width)

    walk(root, 1.0)
    return shapes


def distance_to(shape, x, y):
    kind = shape[0]
    if kind == "disc":
        return math.hypot(shape[1] - x, shape[2] - y) - shape[3]
    if kind == "box":
        dx = max(shape[1] - x, 0, x - shape[3])
        dy = max(shape[2] - y, 0, y - shape[4])
        return math.hypot(dx, dy)
    _, x1, y1, x2, y2, half = shape
    length2 = (x2 - x1) ** 2 + (y2 - y1) ** 2
    t = 0 if length2 == 0 else max(0, min(1, ((x - x1) * (x2 - x1) + (y - y1) * (y2 - y1)) / length2))
    return math.hypot(x1 + t * (x2 - x1) - x, y1 + t * (y2 - y1) - y) - half


def test_the_pixel_at_each_axis_end_has_the_axis_colour(rendered, fixture):
    """Every axis end (the disc at the end of its line) that nothing drawn later comes
    within 2 pixels of: the screenshot's pixel there is the axis's colour."""
    root = parse(fixture)
    pixels = rendered[fixture]
    shapes = shapes_in_order(root)
    checked = {view: set() for view in VIEWS}
    for view in view_groups(root):
        for pose in find_class(view, "pose"):
            for axis in find_class(pose, "axis"):
                name = classes(axis)[1]
                circle = axis.find(f"{SVG}circle")
                x, y = float(circle.get("cx")), float(circle.get("cy"))
                at = next(i for i, s in enumerate(shapes) if s[0] == "disc" and s[-1] is circle)
                if any(distance_to(s, x, y) < 2 for s in shapes[at + 1:]):
                    continue  # covered: a later axis, a label
                colour = pixels[int(y)][int(x)]
                assert all(abs(c - e) <= 24 for c, e in zip(colour, COLOURS[name])), \
                    (fixture, classes(view)[1], pose.get("data-pose"), name, (x, y), colour)
                checked[classes(view)[1]].add((pose.get("data-pose"), name))
    # The single poses' ends are all in the clear in the oblique view, and
    # each axis is looked at in most views.
    files, _ = CASES[fixture]
    if len(files) == 1:
        assert checked["oblique"] == {("1", a) for a in "xyz"}
    for a in "xyz":
        assert sum(("1", a) in c for c in checked.values()) >= 2, (a, checked)
