// Transform.to_svg and _repr_svg_: the picture the library draws of a pose
// (matrix3DDrawSVGChecked), the bytes `matrix3d draw` writes, which
// Jupyter and IPython show in place of the repr.
#include <pybind11/pybind11.h>

#include <string>

#include "numpy_args.h"
#include "transform.h"

namespace {

matrix3DDrawOptions defaults() {
  matrix3DDrawOptions options;
  matrix3DDrawOptionsInit(&options);
  return options;
}

std::string svg(const Transform& t, py::handle points, double azimuth, double elevation) {
  matrix3DDrawOptions options = defaults();
  options.azimuthDegrees = azimuth;
  options.elevationDegrees = elevation;
  FloatInput in;
  if (!points.is_none()) {
    in = floatInput(points, "points", ItemShape{"to_svg", {3}});
    options.points = in.array.data();
    options.pointCount = in.items;
  }
  Matrix3D m[1];
  copyMatrix(m[0], t);
  std::string text(8192, '\0');
  for (;;) {
    size_t length = 0;
    Refusal refusal;
    refusal.check(matrix3DDrawSVGChecked(m, 1, &options, &text[0], text.size(), &length,
                                         refusal.text(), refusal.size()));
    if (length < text.size()) return text.substr(0, length);
    text.assign(length + 1, '\0');  // cut: again, with room for all of it
  }
}

// The signature, written for people, with the library's default view.
std::string signature() {
  const matrix3DDrawOptions options = defaults();
  return "to_svg(points=None, azimuth=" +
         py::repr(py::float_(options.azimuthDegrees)).cast<std::string>() +
         ", elevation=" + py::repr(py::float_(options.elevationDegrees)).cast<std::string>() +
         ") -> str";
}

}  // namespace

void bindDraw(py::class_<Transform>& transform) {
  const matrix3DDrawOptions view = defaults();
  static const std::string doc = signature() + R"(

The picture of this pose as an SVG (matrix3DDrawSVGChecked), the bytes
`matrix3d draw` writes for its matrix file: the world's axes and the pose's
(x red, y green, z blue, labelled), the unit cube before and after, in an
oblique view and the top, front and side views, with the caption of
describe() in one line. azimuth and elevation (degrees) turn the oblique
view; points, an (N, 3) array, are drawn before and after the pose
(subsampled, their bounding box always). A pose, point or view the library
cannot draw raises ValueError with its message.)";
  transform.def("to_svg", &svg, py::arg("points") = py::none(),
                py::arg("azimuth") = view.azimuthDegrees,
                py::arg("elevation") = view.elevationDegrees, doc.c_str());
  transform.def(
      "_repr_svg_",
      [](const Transform& t) {
        return svg(t, py::none(), defaults().azimuthDegrees, defaults().elevationDegrees);
      },
      "_repr_svg_() -> str\n\nto_svg(): how Jupyter and IPython show a Transform.");
}
