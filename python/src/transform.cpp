// matrix3d.Transform over the library's construction, product and inverse.
#include "transform.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "numpy_args.h"

namespace {

// Each function here that makes a Transform fills a fresh local and returns it, leaving its
// arguments as they were, which is what keeps the Python object immutable. A Transform starts with
// indeterminate floats, so a call must set all 16 before the return.
Transform identity() {
  Transform t;
  matrix3DInit(t.m);
  return t;
}

Transform translation(py::handle x, py::handle y, py::handle z) {
  Transform t;
  // Mode 1 resets the whole matrix to the identity before it writes x, y and z, so t needs no
  // matrix3DInit first.
  matrix3DTranslationSet(t.m, realArgument(x, "x"), realArgument(y, "y"), realArgument(z, "z"), 1);
  return t;
}

Transform withTranslation(const Transform& t, py::handle x, py::handle y, py::handle z) {
  Transform r;
  // The copy must come first: mode 0 below writes just m[3][0..2] and keeps the other 13 floats.
  // The const_cast is there because the C signature lacks const; the source is only read.
  matrix3DCopy(r.m, const_cast<Transform&>(t).m);
  matrix3DTranslationSet(r.m, realArgument(x, "x"), realArgument(y, "y"), realArgument(z, "z"), 0);
  return r;
}

// H in row-major order: H(i, j) = array[i][j], stored in m[j][i]. No
// arithmetic, so every bit (NaN payloads, signed zeros) is kept.
Transform fromMatrix(py::handle matrix) {
  const FloatInput in = floatInput(matrix, "matrix", ItemShape{"Transform", {4, 4}, false});
  // h points into the array held by in, so in has to stay alive until the loop ends.
  const float* h = in.array.data();
  Transform t;
  // For example, array[0][3], the x translation, is h[3] and lands in m[3][0].
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) t.m[j][i] = h[4 * i + j];
  return t;
}

// The same index swap as in fromMatrix, the other way. The array is new on each call, so a caller
// who writes to it cannot change t.
py::array_t<float> asMatrix(const Transform& t) {
  py::array_t<float> h({4, 4});
  float* out = h.mutable_data();
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) out[4 * i + j] = t.m[j][i];
  return h;
}

Transform fromRotationMatrix(py::handle rotation) {
  FloatInput in =
      floatInput(rotation, "rotation", ItemShape{"from_rotation_matrix", {3, 3}, false});
  // Array element (x, y) is A[x + 3 y] and becomes m[x][y] = A(row y, column x):
  // the rows of the (3, 3) array are the rows of A.
  Array a{2, {3, 3, 0, 0, 0}, in.array.mutable_data()};
  Transform t;
  matrix3DInit(t.m);
  Refusal refusal;
  refusal.check(matrix3DFromRotationMatrixChecked(t.m, a, refusal.text(), refusal.size()));
  return t;
}

Transform product(const Transform& a, const Transform& b) {
  // Two separate locals, since matrix3DMultiply overwrites its first argument with the product and
  // takes both without const. This also makes t @ t work with no special case.
  Transform p, second;
  copyMatrix(p.m, a);
  copyMatrix(second.m, b);
  matrix3DMultiply(p.m, second.m);
  return p;
}

Transform inverse(const Transform& t) {
  Transform r;
  copyMatrix(r.m, t);
  Refusal refusal;
  refusal.check(matrix3DInverseTransformChecked(r.m, refusal.text(), refusal.size()));
  return r;
}

Transform copy(const Transform& t) {
  Transform r;
  matrix3DCopy(r.m, const_cast<Transform&>(t).m);
  return r;
}

// The 64 bytes of a transform: the 16 floats in the library's storage
// order (m[0][0], m[0][1], ..., m[3][3]), each little-endian, on every
// machine: what pickling sends to another process or machine.
py::bytes toBytes(const Transform& t) {
  unsigned char bytes[64];
  // k / 4 picks the column of H and k % 4 the row: k = 13 is m[3][1], the y translation, in bytes
  // 52 to 55.
  for (int k = 0; k < 16; k++) {
    uint32_t bits;
    // memcpy reads the float's bits without breaking the aliasing rules. The shifts below then
    // work on the value, not on memory, so host byte order plays no part: 1.0f is 0x3F800000 and
    // gives 00 00 80 3F.
    std::memcpy(&bits, &t.m[k / 4][k % 4], sizeof bits);
    for (int b = 0; b < 4; b++) bytes[4 * k + b] = static_cast<unsigned char>(bits >> (8 * b));
  }
  return py::bytes(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

Transform fromBytes(const py::bytes& data) {
  const std::string s = data;
  // Checked before the loop, which reads s[0] to s[63] with no further test.
  if (s.size() != 64)
    throw py::value_error("Transform.from_bytes: 64 bytes needed, not " + std::to_string(s.size()));
  Transform t;
  for (int k = 0; k < 16; k++) {
    uint32_t bits = 0;
    // The cast to unsigned char matters where char is signed: a byte 0x80 would otherwise widen to
    // 0xFFFFFF80 and set all the higher bits.
    for (int b = 0; b < 4; b++)
      bits |= static_cast<uint32_t>(static_cast<unsigned char>(s[4 * k + b])) << (8 * b);
    std::memcpy(&t.m[k / 4][k % 4], &bits, sizeof bits);
  }
  return t;
}

// What pickle calls to make the transform again: from_bytes on the class.
// A pybind11 function does not pickle itself (it is bound to a capsule),
// and copyreg's reconstruction for protocols 0 and 1 cannot allocate a
// pybind11 instance; a methodcaller on the class pickles with every
// protocol and carries the 64 bytes.
py::tuple reduce(const Transform& t) {
  py::object caller =
      py::module_::import("operator").attr("methodcaller")("from_bytes", toBytes(t));
  return py::make_tuple(caller, py::make_tuple(py::type::of<Transform>()));
}

// Must agree with __hash__, which hashes toBytes: equal bits give equal bytes, so equal transforms
// hash alike. A float comparison would break this, as 0.0 equals -0.0 but their bytes differ.
bool sameBits(const Transform& a, const Transform& b) {
  return std::memcmp(a.m, b.m, sizeof(Matrix3D)) == 0;
}

py::str repr(const Transform& t) {
  // The prefix is not printed by numpy; its length only indents the later rows to line up under
  // the first, so the text is added again below. The "unique" mode prints the digits needed to
  // tell each float from its neighbours.
  py::object text = py::module_::import("numpy").attr("array2string")(
      asMatrix(t), py::arg("separator") = ", ", py::arg("prefix") = "Transform(",
      py::arg("floatmode") = "unique");
  return py::str("Transform(" + text.cast<std::string>() + ")");
}

}  // namespace

void bindTransform(py::module_& module) {
  py::class_<Transform> transform(
      module, "Transform", R"(A 3-D affine transform y = A.x + b: one 4x4 single-precision matrix H.

The library stores H column by column (its Matrix3D m holds H(i, j) in
m[j][i], the translation b in m[3][0..2]); arrays in Python hold H in the
usual row-major order: Transform(h) and as_matrix() take and give
h[i][j] = H(i, j), the translation in h[:3, 3]. Points are columns:
y = H @ (x, y, z, 1).

A Transform is immutable; == compares the 16 floats bit for bit (NaN
payloads and signs of zeros included), and pickling sends its 64 bytes.)");
  transform.def(py::init(&identity), "Transform() -> Transform\n\nThe identity.")
      .def(py::init(&fromMatrix), py::arg("matrix"),
           "Transform(matrix) -> Transform\n\n"
           "From a (4, 4) array holding H in row-major order (float32 is taken bit\n"
           "for bit; other real types are converted to float32 once, rounding to\n"
           "nearest).")
      .def_static("identity", &identity, "identity() -> Transform\n\nThe identity (matrix3DInit).")
      .def_static("translation", &translation, py::arg("x"), py::arg("y"), py::arg("z"),
                  "translation(x, y, z) -> Transform\n\nThe translation by (x, y, z) "
                  "(matrix3DTranslationSet, mode 1).")
      .def_static("from_rotation_matrix", &fromRotationMatrix, py::arg("rotation"),
                  "from_rotation_matrix(rotation) -> Transform\n\n"
                  "The identity with A set to a (3, 3) array given row by row "
                  "(matrix3DFromRotationMatrixChecked): no check that it is a rotation.")
      .def_static("from_bytes", &fromBytes, py::arg("data"),
                  "from_bytes(data) -> Transform\n\nFrom the 64 bytes of to_bytes().")
      .def("with_translation", &withTranslation, py::arg("x"), py::arg("y"), py::arg("z"),
           "with_translation(x, y, z) -> Transform\n\n"
           "This transform with its translation replaced by (x, y, z), A kept "
           "(matrix3DTranslationSet, mode 0).")
      .def("__matmul__", &product, py::arg("other"), py::is_operator(),
           R"(self @ other -> Transform

The transform that applies other first, then self, H(self).H(other).

The bits of matrix3DMultiply(A, B) with A = self and B = other (and of
matrix3DMultiplyInv(A, B), which stores the same product in B).)")
      .def("inverse", &inverse,
           R"(inverse() -> Transform

The inverse (matrix3DInverseTransformChecked): for a rotation (describe()'s
verdict "rigid") the rigid inverse's bits, A transposed and translation
-(A^T b); for any other A the general inverse A^-1, -(A^-1 b). A block that
is not finite or is singular (to single precision) raises ValueError with
the library's message. Which bits each inverse gives: docs/vocabulary.md.)")
      .def("as_matrix", &asMatrix,
           "as_matrix() -> numpy.ndarray\n\nH as a new (4, 4) float32 array, row-major.")
      .def("to_bytes", &toBytes,
           "to_bytes() -> bytes\n\nThe 64 bytes of the transform: the 16 floats in the library's "
           "storage order "
           "(column by column of H), little-endian on every machine.")
      .def("__eq__", &sameBits, py::is_operator())
      .def(
          "__ne__", [](const Transform& a, const Transform& b) { return !sameBits(a, b); },
          py::is_operator())
      .def("__hash__", [](const Transform& t) { return py::hash(toBytes(t)); })
      .def("__repr__", &repr)
      .def("__copy__", &copy)
      .def(
          "__deepcopy__", [](const Transform& t, py::handle) { return copy(t); }, py::arg("memo"))
      .def("__reduce__", &reduce)
      // Only to load the pickles of earlier versions, which held the bytes
      // as the state of an empty instance; __reduce__ makes every new one.
      .def(py::pickle([](const Transform& t) { return py::make_tuple(toBytes(t)); },
                      [](const py::tuple& state) {
                        if (state.size() != 1)
                          throw py::value_error("Transform: a pickle of one bytes object needed");
                        return fromBytes(state[0].cast<py::bytes>());
                      }));
  bindTextFiles(module, transform);
  bindRotations(module, transform);
  bindDraw(module, transform);
}
