// Transform.to_svg and _repr_svg_: the picture the library draws of a pose
// (matrix3DDrawSVGChecked), the bytes `matrix3d draw` writes, which
// Jupyter and IPython show in place of the repr.
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "numpy_args.h"
#include "transform.h"

namespace {

matrix3DDrawOptions defaults() {
  matrix3DDrawOptions options;
  matrix3DDrawOptionsInit(&options);
  return options;
}

std::string svg(const std::vector<Transform>& poses, py::handle points, double azimuth,
                double elevation, const char* function) {
  matrix3DDrawOptions options = defaults();
  options.azimuthDegrees = azimuth;
  options.elevationDegrees = elevation;
  FloatInput in;
  if (!points.is_none()) {
    in = floatInput(points, "points", ItemShape{function, {3}});
    options.points = in.array.data();
    options.pointCount = in.items;
  }
  std::string text(8192, '\0');
  for (;;) {
    size_t length = 0;
    Refusal refusal;
    refusal.check(matrix3DDrawSVGChecked(poses.empty() ? nullptr : &poses[0].m, poses.size(),
                                         &options, &text[0], text.size(), &length, refusal.text(),
                                         refusal.size()));
    if (length < text.size()) return text.substr(0, length);
    text.assign(length + 1, '\0');  // cut: again, with room for all of it
  }
}

std::string poseSVG(const Transform& t, py::handle points, double azimuth, double elevation) {
  return svg({t}, points, azimuth, elevation, "to_svg");
}

// The transforms of draw_svg: any iterable of them.
std::string chainSVG(py::handle transforms, py::handle points, double azimuth, double elevation) {
  std::vector<Transform> poses;
  for (py::handle t : py::iter(transforms)) {
    if (!py::isinstance<Transform>(t))
      throw py::type_error("draw_svg: transforms must hold Transforms, not " +
                           std::string(py::str(py::type::of(t).attr("__name__"))));
    poses.push_back(t.cast<Transform>());
  }
  return svg(poses, points, azimuth, elevation, "draw_svg");
}

// The signature, written for people, with the library's default view.
std::string signature(const char* call) {
  const matrix3DDrawOptions options = defaults();
  return std::string(call) + "points=None, azimuth=" +
         py::repr(py::float_(options.azimuthDegrees)).cast<std::string>() +
         ", elevation=" + py::repr(py::float_(options.elevationDegrees)).cast<std::string>() +
         ") -> str";
}

}  // namespace

void bindDraw(py::module_& module, py::class_<Transform>& transform) {
  const matrix3DDrawOptions view = defaults();
  static const std::string poseDoc = signature("to_svg(") + R"(

The picture of this pose as an SVG (matrix3DDrawSVGChecked), the bytes
`matrix3d draw` writes for its matrix file: the world's axes and the pose's
(x red, y green, z blue, labelled), the unit cube before and after, in an
oblique view and the top, front and side views, with the caption of
describe() in one line. azimuth and elevation (degrees) turn the oblique
view; points, an (N, 3) array, are drawn before and after the pose
(subsampled, their bounding box always). A pose, point or view the library
cannot draw raises ValueError with its message.)";
  static const std::string chainDoc = signature("draw_svg(transforms, ") + R"(

The picture of a chain of poses (an iterable of Transforms), in order, as
`matrix3d draw FILE...` draws its files: each drawn as it is, their origins
joined; the points drawn before and after the last pose. The rest as
Transform.to_svg.)";
  transform.def("to_svg", &poseSVG, py::arg("points") = py::none(),
                py::arg("azimuth") = view.azimuthDegrees,
                py::arg("elevation") = view.elevationDegrees, poseDoc.c_str());
  transform.def(
      "_repr_svg_",
      [](const Transform& t) {
        const matrix3DDrawOptions options = defaults();
        return poseSVG(t, py::none(), options.azimuthDegrees, options.elevationDegrees);
      },
      "_repr_svg_() -> str\n\nto_svg(): how Jupyter and IPython show a Transform.");
  module.def("draw_svg", &chainSVG, py::arg("transforms"), py::arg("points") = py::none(),
             py::arg("azimuth") = view.azimuthDegrees, py::arg("elevation") = view.elevationDegrees,
             chainDoc.c_str());
}
