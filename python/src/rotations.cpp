// Rotations from angles, quaternions (w first) and Euler sequences,
// interpolation and orthonormalisation, over the library's checked forms:
// what the library refuses (a zero or non-finite axis or quaternion, an
// unknown Euler sequence, a fraction that is not finite, a block with no
// nearest rotation) is a ValueError with the library's line, and the
// interpreter goes on.
#include <string>

#include "numpy_args.h"
#include "transform.h"

namespace {

struct Axis {
  float x, y, z;
};

// Strings are sequences too, so they are turned away by name; otherwise "123" would pass the
// length test. The components are not normalised here. Those of a float32 array arrive as
// numpy.float32 and keep their bits through realArgument.
Axis axisOf(py::handle axis) {
  if (!py::isinstance<py::sequence>(axis) || py::isinstance<py::str>(axis))
    throw py::type_error("axis must be a sequence of three numbers");
  const py::sequence s = py::reinterpret_borrow<py::sequence>(axis);
  if (s.size() != 3)
    throw py::value_error("axis must have three components, not " + std::to_string(s.size()));
  return {realArgument(s[0], "axis"), realArgument(s[1], "axis"), realArgument(s[2], "axis")};
}

// Wraps the array in a struct because a C++ function cannot return a plain array.
struct Angles {
  float a[3];
};

// The three Euler angles as one sequence (a2 and a3 not given) or as three
// numbers.
Angles anglesOf(py::handle angles, py::handle a2, py::handle a3) {
  // True when exactly one of a2 and a3 is missing, so two angles are refused instead of the third
  // being taken as 0. A given 0 is not None and counts as present.
  if (a2.is_none() != a3.is_none())
    throw py::type_error("the Euler angles are a sequence of three numbers, or three numbers");
  // In this form `angles` holds the first number: ("ZYX", 90, 0, 0) arrives as angles = 90, a2 =
  // 0, a3 = 0 and is reported as a1 if it is no number.
  if (!a2.is_none())
    return {{realArgument(angles, "a1"), realArgument(a2, "a2"), realArgument(a3, "a3")}};
  if (!py::isinstance<py::sequence>(angles) || py::isinstance<py::str>(angles))
    throw py::type_error("angles must be a sequence of three numbers");
  const py::sequence s = py::reinterpret_borrow<py::sequence>(angles);
  // Tested before the elements are read, so a longer sequence is refused and not cut to its first
  // three.
  if (s.size() != 3)
    throw py::value_error("angles must be three numbers, not " + std::to_string(s.size()));
  return {
      {realArgument(s[0], "angles"), realArgument(s[1], "angles"), realArgument(s[2], "angles")}};
}

// The rotations into a fresh identity (base null: mode 1), or into base's
// matrix with its translation and fourth row kept (mode 0).
Transform target(const Transform* base, long* mode) {
  // The result is built in a Transform of its own, so base is only read. The matrix has to be
  // filled before the library call, as mode 0 keeps whatever stands outside the 3x3 block.
  Transform t;
  *mode = base == nullptr ? 1 : 0;
  if (base == nullptr)
    matrix3DInit(t.m);
  else
    copyMatrix(t.m, *base);
  return t;
}

using AxisCall = int (*)(Matrix3D, float, float, float, float, long, char*, size_t);

// Serves degrees and radians alike: `call` is the library's setter for the unit, and `name` is
// what a bad angle is called in the error message. The angle goes to the library as given, without
// a conversion of units here.
Transform byAxisAngle(const Transform* base, AxisCall call, py::handle axis, py::handle angle,
                      const char* name) {
  // The Python arguments are read first, so one of the wrong type raises before a matrix is set
  // up.
  const Axis a = axisOf(axis);
  const float angleValue = realArgument(angle, name);
  long mode;
  Transform t = target(base, &mode);
  Refusal refusal;
  // The call runs first and fills the refusal's buffer; check then sees its status. A refused call
  // throws, so t is never returned half set.
  refusal.check(call(t.m, a.x, a.y, a.z, angleValue, mode, refusal.text(), refusal.size()));
  return t;
}

// The four numbers are read in the order w, x, y, z, so the first bad one is named in the error.
// Nothing is normalised or tested for zero here; that is left to the library's checked call.
Transform byQuaternion(const Transform* base, py::handle wq, py::handle xq, py::handle yq,
                       py::handle zq) {
  const float w = realArgument(wq, "w"), x = realArgument(xq, "x"), y = realArgument(yq, "y"),
              z = realArgument(zq, "z");
  long mode;
  Transform t = target(base, &mode);
  Refusal refusal;
  refusal.check(
      matrix3DQuaternionSetChecked(t.m, w, x, y, z, mode, refusal.text(), refusal.size()));
  return t;
}

Transform byEuler(const Transform* base, const std::string& sequence, py::handle angles,
                  py::handle a2, py::handle a3) {
  // The number and type of the angles are settled before the library looks at the sequence, so
  // when both are wrong the error is about the angles.
  const Angles a = anglesOf(angles, a2, a3);
  long mode;
  Transform t = target(base, &mode);
  // The sequence comes from the caller and can have any length, so the refusal is constructed with
  // that length, here and in eulerAngles; the other calls pass no text and use the default.
  Refusal refusal(sequence.size());
  refusal.check(matrix3DEulerSetChecked(t.m, sequenceArgument(sequence), a.a[0], a.a[1], a.a[2],
                                        mode, refusal.text(), refusal.size()));
  return t;
}

using RotationVectorCall = int (*)(Matrix3D, float, float, float, long, char*, size_t);

// The angle is the length of the vector, in the unit chosen by `degrees`: (0, 0, 90) with degrees
// true is a quarter turn about z.
Transform byRotationVector(const Transform* base, py::handle vector, bool degrees) {
  if (!py::isinstance<py::sequence>(vector) || py::isinstance<py::str>(vector))
    throw py::type_error("rotvec must be a sequence of three numbers");
  const py::sequence s = py::reinterpret_borrow<py::sequence>(vector);
  if (s.size() != 3)
    throw py::value_error("rotvec must have three components, not " + std::to_string(s.size()));
  const float x = realArgument(s[0], "rotvec"), y = realArgument(s[1], "rotvec"),
              z = realArgument(s[2], "rotvec");
  // The unit picks the library function instead of scaling x, y and z here, which would round each
  // component once more before the rotation is computed. Both functions have the same signature,
  // so one pointer type covers them.
  const RotationVectorCall call =
      degrees ? matrix3DRotationVectorSetDegreesChecked : matrix3DRotationVectorSetChecked;
  long mode;
  Transform t = target(base, &mode);
  Refusal refusal;
  refusal.check(call(t.m, x, y, z, mode, refusal.text(), refusal.size()));
  return t;
}

// Reads from a local copy of the matrix, so t stays as it is. The library gives no status for this
// call, hence no Refusal; q is in the order w, x, y, z.
py::tuple asQuaternion(const Transform& t) {
  Matrix3D m;
  copyMatrix(m, t);
  float q[4];
  matrix3DQuaternionGet(m, q);
  return py::make_tuple(q[0], q[1], q[2], q[3]);
}

// The angles, and whether at gimbal lock.
bool eulerAngles(const Transform& t, const std::string& sequence, float angles[3]) {
  Matrix3D m;
  copyMatrix(m, t);
  int locked = 0;
  Refusal refusal(sequence.size());
  refusal.check(matrix3DEulerGetLockChecked(m, sequenceArgument(sequence), angles, &locked,
                                            refusal.text(), refusal.size()));
  return locked != 0;
}

// At gimbal lock, a UserWarning with the library's line, as scipy's
// as_euler warns; under a filter that makes it an error, that error.
py::tuple asEuler(const Transform& t, const std::string& sequence) {
  float angles[3];
  // The warning is issued only at lock, as && stops at false. PyErr_WarnEx returns 0 when the
  // warning was shown or ignored; otherwise a filter has made it an exception, which is already
  // set and is passed on by error_already_set. Level 1 attributes it to the Python line that
  // called as_euler.
  if (eulerAngles(t, sequence, angles) &&
      PyErr_WarnEx(PyExc_UserWarning, matrix3DGimbalLockWarning(), 1) != 0)
    throw py::error_already_set();
  // Reached at lock too, unless the warning was raised as an error: the caller still gets the
  // angles.
  return py::make_tuple(angles[0], angles[1], angles[2]);
}

// Computes the angles as well and drops them, so it costs as much as as_euler but never warns. An
// unknown sequence raises here too.
bool gimbalLock(const Transform& t, const std::string& sequence) {
  float angles[3];
  return eulerAngles(t, sequence, angles);
}

// Both ends are copied and the result goes to a third matrix, so neither a nor b changes, even
// when they are the same object.
Transform interpolate(const Transform& a, const Transform& b, py::handle fraction) {
  Matrix3D ma, mb;
  copyMatrix(ma, a);
  copyMatrix(mb, b);
  // Narrowed to float like the other numbers. No range is enforced here: a fraction such as 1.5 is
  // handed to the library as it is.
  const float t = realArgument(fraction, "t");
  Transform r;
  Refusal refusal;
  refusal.check(matrix3DInterpolateChecked(r.m, ma, mb, t, refusal.text(), refusal.size()));
  return r;
}

// The library works in place, so it is given the copy in r; when it refuses, r is discarded with
// the exception and t is untouched.
Transform orthonormalize(const Transform& t) {
  Transform r;
  copyMatrix(r.m, t);
  Refusal refusal;
  refusal.check(matrix3DOrthonormalizeChecked(r.m, refusal.text(), refusal.size()));
  return r;
}

// The angle is rounded to float before the sine is taken, and the two float results widen to
// Python floats without loss. There is no status to check.
py::tuple sinCos(py::handle degrees) {
  float s, c;
  matrix3DSinCos(realArgument(degrees, "degrees"), &s, &c);
  return py::make_tuple(s, c);
}

// The result belongs to the float nearest the argument: math.pi becomes about 3.14159274, whose
// sine is about -8.74e-8 and not 0.
py::tuple sinCosRadians(py::handle radians) {
  float s, c;
  matrix3DSinCosRadians(realArgument(radians, "radians"), &s, &c);
  return py::make_tuple(s, c);
}

}  // namespace

// The from_ functions and the with_ methods share the same helpers and differ only in the base
// they pass: null starts from the identity, &t from a copy of the transform. A change to a helper
// therefore affects both forms.
void bindRotations(py::module_& module, py::class_<Transform>& transform) {
  transform
      .def_static(
          "from_axis_angle",
          [](py::handle axis, py::handle degrees) {
            return byAxisAngle(nullptr, matrix3DRotationSetChecked, axis, degrees, "degrees");
          },
          py::arg("axis"), py::arg("degrees"),
          R"(from_axis_angle(axis, degrees) -> Transform

The rotation by `degrees` about axis (x, y, z), counter-clockwise seen
from the axis' tip (matrix3DRotationSetChecked). The axis need not be
unit; one the library refuses (zero, not finite) raises ValueError with
its message. Quarter turns about a coordinate axis are exact.)")
      .def_static(
          "from_axis_angle_radians",
          [](py::handle axis, py::handle radians) {
            // Differs from from_axis_angle only in the setter and the name used in messages; the
            // two have to be changed together, or an error would name the wrong argument.
            return byAxisAngle(nullptr, matrix3DRotationSetRadiansChecked, axis, radians,
                               "radians");
          },
          py::arg("axis"), py::arg("radians"),
          R"(from_axis_angle_radians(axis, radians) -> Transform

As from_axis_angle, with the angle in radians
(matrix3DRotationSetRadiansChecked).)")
      .def_static(
          "from_quaternion",
          [](py::handle w, py::handle x, py::handle y, py::handle z) {
            return byQuaternion(nullptr, w, x, y, z);
          },
          py::arg("w"), py::arg("x"), py::arg("y"), py::arg("z"),
          R"(from_quaternion(w, x, y, z) -> Transform

The rotation of the quaternion w + xi + yj + zk, w FIRST (scipy's
from_quat takes x, y, z, w by default: from_quat([x, y, z, w])). Need
not be unit; one the library refuses (zero, not finite) raises
ValueError with its message (matrix3DQuaternionSetChecked).)")
      .def_static(
          "from_euler",
          [](const std::string& sequence, py::handle angles, py::handle a2, py::handle a3) {
            // a2 and a3 default to None, which is how anglesOf tells the sequence form from the
            // three numbers; a default of 0 would make the two forms indistinguishable.
            return byEuler(nullptr, sequence, angles, a2, a3);
          },
          py::arg("sequence"), py::arg("angles"), py::arg("a2") = py::none(),
          py::arg("a3") = py::none(),
          R"(from_euler(sequence, angles) -> Transform
from_euler(sequence, a1, a2, a3) -> Transform

The rotation of three Euler angles in DEGREES, given as one sequence of
three or as three numbers, scipy's convention
(Rotation.from_euler(sequence, angles, degrees=True)): upper case
intrinsic ("ZYX" is Rz(a1) Ry(a2) Rx(a3)), lower case extrinsic ("xyz" is
Rz(a3) Ry(a2) Rx(a1)); six Tait-Bryan and six proper Euler sequences
(matrix3DEulerSetChecked). A sequence the library refuses raises
ValueError with its message.)")
      .def_static(
          "from_rotvec",
          [](py::handle rotvec, bool degrees) {
            // `degrees` is a flag here, not an angle as in from_axis_angle: the angle is already
            // in the length of the vector.
            return byRotationVector(nullptr, rotvec, degrees);
          },
          py::arg("rotvec"), py::arg("degrees") = false,
          R"(from_rotvec(rotvec, degrees=False) -> Transform

The rotation of a rotation vector (x, y, z), as scipy's
Rotation.from_rotvec: by |rotvec| radians (degrees=True: degrees) about
it; the zero vector is the identity (matrix3DRotationVectorSetChecked,
...DegreesChecked). A vector the library refuses (not finite, longer than
a float holds) raises ValueError with its message.)")
      .def(
          "with_axis_angle",
          [](const Transform& t, py::handle axis, py::handle degrees) {
            // &t is used only during the call, and the helper returns a new Transform, so the
            // Python object the method is called on does not change.
            return byAxisAngle(&t, matrix3DRotationSetChecked, axis, degrees, "degrees");
          },
          py::arg("axis"), py::arg("degrees"),
          R"(with_axis_angle(axis, degrees) -> Transform

This transform with its 3x3 block replaced by the rotation of
from_axis_angle, its translation kept (matrix3DRotationSetChecked, mode 0).)")
      .def(
          "with_axis_angle_radians",
          [](const Transform& t, py::handle axis, py::handle radians) {
            return byAxisAngle(&t, matrix3DRotationSetRadiansChecked, axis, radians, "radians");
          },
          py::arg("axis"), py::arg("radians"),
          R"(with_axis_angle_radians(axis, radians) -> Transform

As with_axis_angle, with the angle in radians.)")
      .def(
          "with_quaternion",
          [](const Transform& t, py::handle w, py::handle x, py::handle y, py::handle z) {
            return byQuaternion(&t, w, x, y, z);
          },
          py::arg("w"), py::arg("x"), py::arg("y"), py::arg("z"),
          R"(with_quaternion(w, x, y, z) -> Transform

This transform with its 3x3 block replaced by the rotation of
from_quaternion, its translation kept (mode 0).)")
      .def(
          "with_euler",
          [](const Transform& t, const std::string& sequence, py::handle angles, py::handle a2,
             py::handle a3) { return byEuler(&t, sequence, angles, a2, a3); },
          py::arg("sequence"), py::arg("angles"), py::arg("a2") = py::none(),
          py::arg("a3") = py::none(),
          R"(with_euler(sequence, angles) -> Transform
with_euler(sequence, a1, a2, a3) -> Transform

This transform with its 3x3 block replaced by the rotation of
from_euler, its translation kept (mode 0).)")
      .def(
          "with_rotvec",
          [](const Transform& t, py::handle rotvec, bool degrees) {
            // A zero vector does not leave the transform as it was: its block becomes the
            // identity, and only the translation stays.
            return byRotationVector(&t, rotvec, degrees);
          },
          py::arg("rotvec"), py::arg("degrees") = false,
          R"(with_rotvec(rotvec, degrees=False) -> Transform

This transform with its 3x3 block replaced by the rotation of
from_rotvec, its translation kept (mode 0).)")
      .def("as_quaternion", &asQuaternion,
           R"(as_quaternion() -> tuple[float, float, float, float]

The unit quaternion (w, x, y, z) of the rotation block, w FIRST, w >= 0
(matrix3DQuaternionGet).)")
      .def("as_euler", &asEuler, py::arg("sequence"),
           R"(as_euler(sequence) -> tuple[float, float, float]

The Euler angles in degrees for sequence, in scipy's ranges (a half turn
is +180, never -180) and gimbal lock choice: the third angle 0, with a
UserWarning as scipy's as_euler gives (matrix3DEulerGetLockChecked; the
warnings module's filters apply, so "error" raises it and "ignore"
silences it).)")
      .def("gimbal_lock", &gimbalLock, py::arg("sequence"),
           R"(gimbal_lock(sequence) -> bool

Whether the rotation is at gimbal lock for sequence: where as_euler sets
the third angle to 0 and warns (matrix3DEulerGetLockChecked).)")
      .def("interpolate", &interpolate, py::arg("other"), py::arg("t"),
           R"(interpolate(other, t) -> Transform

The transform a fraction t of the way from self to other: the rotation
by spherical interpolation of the quaternions (shorter arc), the
translation linearly; t = 0 and 1 give the ends (the rotation through
the quaternion round trip) (matrix3DInterpolateChecked). A t that is not
finite raises ValueError with the library's message.)")
      .def("orthonormalize", &orthonormalize,
           R"(orthonormalize() -> Transform

This transform with its 3x3 block replaced by the nearest rotation (polar
decomposition), the translation kept (matrix3DOrthonormalizeChecked). A
block that has no nearest rotation (not finite, a determinant that is not
positive, or singular in float) raises ValueError with the library's
message.)");
  // Defined on the module and not on Transform, as these two take and return plain numbers.
  module.def("sin_cos", &sinCos, py::arg("degrees"),
             R"(sin_cos(degrees) -> tuple[float, float]

Sine and cosine of an angle in degrees, correctly rounded to float, the
same bits on every platform (matrix3DSinCos).)");
  module.def("sin_cos_radians", &sinCosRadians, py::arg("radians"),
             R"(sin_cos_radians(radians) -> tuple[float, float]

Sine and cosine of an angle in radians, correctly rounded to float
(matrix3DSinCosRadians).)");
}
