// Rotations from angles, quaternions (w first) and Euler sequences,
// interpolation and orthonormalisation, over the library's functions.
//
// Those functions end the process on a caller's mistake (a zero axis or
// quaternion, an unknown Euler sequence). Each case is checked here first,
// by the same test on the same numbers, and raised as ValueError with the
// line the library would print (without its newline), so that the
// interpreter goes on. A block with no nearest rotation is refused by the
// library's checked call, with its message.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "fp/exact.h"  // the checks compute as the library does: no fast-math
#include "numpy_args.h"
#include "transform.h"

namespace {

template <typename... Args>
[[noreturn]] void fail(const char* format, Args... args) {
  char line[512];
  std::snprintf(line, sizeof line, format, args...);
  throw py::value_error(line);
}

struct Axis {
  float x, y, z;
};

Axis axisOf(py::handle axis) {
  if (!py::isinstance<py::sequence>(axis))
    throw py::type_error("axis must be a sequence of three numbers");
  const py::sequence s = py::reinterpret_borrow<py::sequence>(axis);
  if (s.size() != 3)
    throw py::value_error("axis must have three components, not " + std::to_string(s.size()));
  return {realArgument(s[0], "axis"), realArgument(s[1], "axis"), realArgument(s[2], "axis")};
}

// As matrix3DRotationSet tests its axis.
void checkAxis(const Axis& a, const char* function) {
  const double x = a.x, y = a.y, z = a.z;
  const double squared = (x * x + y * y) + z * z;
  if (!(squared > 0) || !std::isfinite(squared))
    fail("Axis (%g, %g, %g) is zero or not finite: in %s", x, y, z, function);
}

Transform fromAxisAngle(py::handle axis, py::handle degrees) {
  const Axis a = axisOf(axis);
  checkAxis(a, "matrix3DRotationSet");
  Transform t;
  matrix3DRotationSet(t.m, a.x, a.y, a.z, realArgument(degrees, "degrees"), 1);
  return t;
}

Transform fromAxisAngleRadians(py::handle axis, py::handle radians) {
  const Axis a = axisOf(axis);
  checkAxis(a, "matrix3DRotationSetRadians");
  Transform t;
  matrix3DRotationSetRadians(t.m, a.x, a.y, a.z, realArgument(radians, "radians"), 1);
  return t;
}

// As matrix3DQuaternionSet tests its quaternion.
Transform fromQuaternion(py::handle wq, py::handle xq, py::handle yq, py::handle zq) {
  const float w = realArgument(wq, "w"), x = realArgument(xq, "x"), y = realArgument(yq, "y"),
              z = realArgument(zq, "z");
  const double n =
      ((static_cast<double>(w) * w + static_cast<double>(x) * x) + static_cast<double>(y) * y) +
      static_cast<double>(z) * z;
  if (!(n > 0) || !std::isfinite(n))
    fail("Quaternion (w %g, x %g, y %g, z %g) is zero or not finite: in matrix3DQuaternionSet",
         static_cast<double>(w), static_cast<double>(x), static_cast<double>(y),
         static_cast<double>(z));
  Transform t;
  matrix3DQuaternionSet(t.m, w, x, y, z, 1);
  return t;
}

py::tuple asQuaternion(const Transform& t) {
  Matrix3D m;
  copyMatrix(m, t);
  float q[4];
  matrix3DQuaternionGet(m, q);
  return py::make_tuple(q[0], q[1], q[2], q[3]);
}

// As matrix3DEulerSet and matrix3DEulerGet test their sequence: three
// letters of x, y, z, all of one case, no axis twice in a row.
void checkSequence(const std::string& sequence, const char* function) {
  bool ok = sequence.size() == 3;
  bool lower = false;
  for (size_t n = 0; ok && n < 3; n++) {
    const char letter = sequence[n];
    const bool isLower = letter >= 'x' && letter <= 'z', isUpper = letter >= 'X' && letter <= 'Z';
    if (n == 0) lower = isLower;
    ok = lower ? isLower : isUpper;
    if (ok && n > 0)
      ok = std::tolower(static_cast<unsigned char>(letter)) !=
           std::tolower(static_cast<unsigned char>(sequence[n - 1]));
  }
  if (!ok)
    fail(
        "Euler sequence \"%s\" is not three axes of x, y, z (all upper case: intrinsic, "
        "all lower case: extrinsic; no axis twice in a row): in %s",
        sequence.c_str(), function);
}

Transform fromEuler(const std::string& sequence, py::handle angles) {
  checkSequence(sequence, "matrix3DEulerSet");
  if (!py::isinstance<py::sequence>(angles))
    throw py::type_error("angles must be a sequence of three numbers");
  const py::sequence a = py::reinterpret_borrow<py::sequence>(angles);
  if (a.size() != 3)
    throw py::value_error("angles must be three numbers, not " + std::to_string(a.size()));
  Transform t;
  matrix3DEulerSet(t.m, sequence.c_str(), realArgument(a[0], "angles"),
                   realArgument(a[1], "angles"), realArgument(a[2], "angles"), 1);
  return t;
}

py::tuple asEuler(const Transform& t, const std::string& sequence) {
  checkSequence(sequence, "matrix3DEulerGet");
  Matrix3D m;
  copyMatrix(m, t);
  float angles[3];
  matrix3DEulerGet(m, sequence.c_str(), angles);
  return py::make_tuple(angles[0], angles[1], angles[2]);
}

Transform interpolate(const Transform& a, const Transform& b, py::handle fraction) {
  Matrix3D ma, mb;
  copyMatrix(ma, a);
  copyMatrix(mb, b);
  Transform t;
  matrix3DInterpolate(t.m, ma, mb, realArgument(fraction, "t"));
  return t;
}

Transform orthonormalize(const Transform& t) {
  Transform r;
  copyMatrix(r.m, t);
  char message[512];
  if (matrix3DOrthonormalizeChecked(r.m, message, sizeof message) != 0)
    throw py::value_error(message);
  return r;
}

py::tuple sinCos(py::handle degrees) {
  float s, c;
  matrix3DSinCos(realArgument(degrees, "degrees"), &s, &c);
  return py::make_tuple(s, c);
}

py::tuple sinCosRadians(py::handle radians) {
  float s, c;
  matrix3DSinCosRadians(realArgument(radians, "radians"), &s, &c);
  return py::make_tuple(s, c);
}

}  // namespace

void bindRotations(py::module_& module, py::class_<Transform>& transform) {
  transform
      .def_static("from_axis_angle", &fromAxisAngle, py::arg("axis"), py::arg("degrees"),
                  R"(from_axis_angle(axis, degrees) -> Transform

The rotation by `degrees` about axis (x, y, z), counter-clockwise seen
from the axis' tip (matrix3DRotationSet). The axis need not be unit;
a zero or non-finite axis raises ValueError. Quarter turns about a
coordinate axis are exact.)")
      .def_static("from_axis_angle_radians", &fromAxisAngleRadians, py::arg("axis"),
                  py::arg("radians"),
                  R"(from_axis_angle_radians(axis, radians) -> Transform

As from_axis_angle, with the angle in radians (matrix3DRotationSetRadians).)")
      .def_static("from_quaternion", &fromQuaternion, py::arg("w"), py::arg("x"), py::arg("y"),
                  py::arg("z"),
                  R"(from_quaternion(w, x, y, z) -> Transform

The rotation of the quaternion w + xi + yj + zk, w FIRST (scipy's
from_quat takes x, y, z, w by default: from_quat([x, y, z, w])). Need
not be unit; zero or non-finite raises ValueError (matrix3DQuaternionSet).)")
      .def("as_quaternion", &asQuaternion,
           R"(as_quaternion() -> tuple[float, float, float, float]

The unit quaternion (w, x, y, z) of the rotation block, w FIRST, w >= 0
(matrix3DQuaternionGet).)")
      .def_static("from_euler", &fromEuler, py::arg("sequence"), py::arg("angles"),
                  R"(from_euler(sequence, angles) -> Transform

The rotation of three Euler angles in DEGREES, scipy's convention
(Rotation.from_euler(sequence, angles, degrees=True)): upper case
intrinsic ("ZYX" is Rz(a1) Ry(a2) Rx(a3)), lower case extrinsic ("xyz" is
Rz(a3) Ry(a2) Rx(a1)); six Tait-Bryan and six proper Euler sequences
(matrix3DEulerSet). An unknown sequence raises ValueError.)")
      .def("as_euler", &asEuler, py::arg("sequence"),
           R"(as_euler(sequence) -> tuple[float, float, float]

The Euler angles in degrees for sequence, in scipy's ranges and gimbal
lock choice (the third angle 0) (matrix3DEulerGet).)")
      .def("interpolate", &interpolate, py::arg("other"), py::arg("t"),
           R"(interpolate(other, t) -> Transform

The transform a fraction t of the way from self to other: the rotation
by spherical interpolation of the quaternions (shorter arc), the
translation linearly; t = 0 and 1 give the ends (the rotation through
the quaternion round trip) (matrix3DInterpolate).)")
      .def("orthonormalize", &orthonormalize,
           R"(orthonormalize() -> Transform

This transform with its 3x3 block replaced by the nearest rotation (polar
decomposition), the translation kept (matrix3DOrthonormalizeChecked). A
block that has no nearest rotation (not finite, a determinant that is not
positive, or singular in float) raises ValueError with the library's
message.)");
  module.def("sin_cos", &sinCos, py::arg("degrees"),
             R"(sin_cos(degrees) -> tuple[float, float]

Sine and cosine of an angle in degrees, correctly rounded to float, the
same bits on every platform (matrix3DSinCos).)");
  module.def("sin_cos_radians", &sinCosRadians, py::arg("radians"),
             R"(sin_cos_radians(radians) -> tuple[float, float]

Sine and cosine of an angle in radians, correctly rounded to float
(matrix3DSinCosRadians).)");
}
