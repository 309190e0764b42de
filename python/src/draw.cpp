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

// The library's status; *text the SVG when it is 0.
int draw(const std::vector<Transform>& poses, const matrix3DDrawOptions& options, std::string* text,
         Refusal* refusal) {
  text->assign(8192, '\0');
  for (;;) {
    size_t length = 0;
    const int status = matrix3DDrawSVGChecked(poses.empty() ? nullptr : &poses[0].m, poses.size(),
                                              &options, &(*text)[0], text->size(), &length,
                                              refusal->text(), refusal->size());
    if (status != 0) return status;
    if (length < text->size()) {
      text->resize(length);
      return 0;
    }
    text->assign(length + 1, '\0');  // cut: again, with room for all of it
  }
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
  std::string text;
  Refusal refusal;
  refusal.check(draw(poses, options, &text, &refusal));
  return text;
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
  // None for a pose the library cannot draw (one holding a NaN): Jupyter
  // and IPython then show the repr, as for an object without a picture.
  transform.def(
      "_repr_svg_",
      [](const Transform& t) -> py::object {
        std::string text;
        Refusal refusal;
        if (draw({t}, defaults(), &text, &refusal) != 0) return py::none();
        return py::str(text);
      },
      "_repr_svg_() -> str or None\n\n"
      "to_svg(), how Jupyter and IPython show a Transform; None for one the\n"
      "library cannot draw (an infinite or NaN number), which then shows as\n"
      "its repr.");
  module.def("draw_svg", &chainSVG, py::arg("transforms"), py::arg("points") = py::none(),
             py::arg("azimuth") = view.azimuthDegrees, py::arg("elevation") = view.elevationDegrees,
             chainDoc.c_str());
}
