// The array functions: one transform over (N, 3) points and directions and
// (N, 4) vectors, and (N, 4, 4) stacks of products, through the library's
// array calls' checked forms with the GIL released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstring>

#include "numpy_args.h"
#include "transform.h"

namespace {

using RowsCall = int (*)(Matrix3D, const float*, float*, size_t, char*, size_t);

// in -> out through call, rows of `width` floats. Without out, a converted
// input (our own copy) is mapped in place, anything else into a new array.
// An out that overlaps the input without being it gets a copy of the input
// first: the library's calls take an output that is the input or apart.
py::array mapRows(const char* function, const char* name, RowsCall call, py::ssize_t width,
                  const Transform& t, py::handle values, py::handle out) {
  const ItemShape item{function, {width}};
  FloatInput in = floatInput(values, name, item);
  const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(in.items), width};
  FloatArray result = out.is_none() && in.converted ? in.array : floatOutput(out, shape, item);
  if (overlapsPartly(in.array, result)) in.array = FloatArray(in.array.attr("copy")());
  Matrix3D m;
  copyMatrix(m, t);
  const float* source = in.array.data();
  float* target = result.mutable_data();
  Refusal refusal;
  int status;
  {
    py::gil_scoped_release release;
    status = call(m, source, target, in.items, refusal.text(), refusal.size());
  }
  refusal.check(status);
  return result;
}

py::array applyPoints(const Transform& t, py::handle points, py::handle out) {
  return mapRows("apply_points", "points", matrix3DMultiplyPointsChecked, 3, t, points, out);
}

py::array applyDirections(const Transform& t, py::handle directions, py::handle out) {
  return mapRows("apply_directions", "directions", matrix3DMultiplyDirectionsChecked, 3, t,
                 directions, out);
}

py::array applyVectors(const Transform& t, py::handle vectors, py::handle out) {
  return mapRows("apply_vectors", "vectors", matrix3DMultiplyVectorsChecked, 4, t, vectors, out);
}

// Stacks hold H row-major, as Transform.as_matrix() gives it; the library
// stores H column by column. So matrices pass through the library's calls
// in blocks, each transposed on the way in and out (a permutation of bits,
// no arithmetic), and the stack itself is never copied.
const size_t kBlock = 64;

void transposeInto(Matrix3D* dst, const float* h, size_t count) {
  for (size_t n = 0; n < count; n++, h += 16)
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) dst[n][j][i] = h[4 * i + j];
}

void transposeOut(float* h, const Matrix3D* src, size_t count) {
  for (size_t n = 0; n < count; n++, h += 16)
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) h[4 * i + j] = src[n][j][i];
}

// out[n] = a[n] @ b[n], or a @ b[n] when a is one transform (a == nullptr,
// parent holds it), or a[n] @ b when b is one (b == nullptr, child holds it).
// Returns the status of the library's checked calls.
int composeBlocks(const float* a, const float* b, float* out, size_t count, Matrix3D parent,
                  Matrix3D child, Refusal& refusal) {
  alignas(64) Matrix3D blockA[kBlock], blockB[kBlock];
  if (b == nullptr)
    for (size_t k = 0; k < kBlock; k++) std::memcpy(blockB[k], child, sizeof(Matrix3D));
  for (size_t start = 0; start < count; start += kBlock) {
    const size_t n = count - start < kBlock ? count - start : kBlock;
    if (b != nullptr) transposeInto(blockB, b + 16 * start, n);
    if (a != nullptr) transposeInto(blockA, a + 16 * start, n);
    if (a == nullptr) {
      if (matrix3DMultiplyEachChecked(blockB, parent, blockB, n, refusal.text(), refusal.size()))
        return 1;
      transposeOut(out + 16 * start, blockB, n);
    } else {
      if (matrix3DMultiplyManyChecked(blockA, blockA, blockB, n, refusal.text(), refusal.size()))
        return 1;
      transposeOut(out + 16 * start, blockA, n);
    }
  }
  return 0;
}

py::array composeMany(py::handle a, py::handle b, py::handle out) {
  const ItemShape item{"compose_many", {4, 4}};
  const bool oneA = py::isinstance<Transform>(a), oneB = py::isinstance<Transform>(b);
  if (oneA && oneB) throw py::type_error("compose_many: a and b are both one Transform: use a @ b");
  Matrix3D parent, child;
  FloatInput stackA{}, stackB{};
  if (oneA)
    copyMatrix(parent, a.cast<const Transform&>());
  else
    stackA = floatInput(a, "a", item);
  if (oneB)
    copyMatrix(child, b.cast<const Transform&>());
  else
    stackB = floatInput(b, "b", item);
  if (!oneA && !oneB && stackA.items != stackB.items)
    throw py::value_error("compose_many: a and b must hold as many matrices, not " +
                          std::to_string(stackA.items) + " and " + std::to_string(stackB.items));
  const size_t count = oneA ? stackB.items : stackA.items;
  const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(count), 4, 4};
  FloatArray result = floatOutput(out, shape, item);
  // Each block is read before its results are written: in place is fine,
  // other overlaps are not.
  if (!oneA && overlapsPartly(stackA.array, result))
    stackA.array = FloatArray(stackA.array.attr("copy")());
  if (!oneB && overlapsPartly(stackB.array, result))
    stackB.array = FloatArray(stackB.array.attr("copy")());
  const float* pa = oneA ? nullptr : stackA.array.data();
  const float* pb = oneB ? nullptr : stackB.array.data();
  float* target = result.mutable_data();
  Refusal refusal;
  int status;
  {
    py::gil_scoped_release release;
    status = composeBlocks(pa, pb, target, count, parent, child, refusal);
  }
  refusal.check(status);
  return result;
}

const char* const kApplyPointsDoc = R"(apply_points(transform, points, out=None) -> numpy.ndarray

Maps points (x, y, z) through transform: y = A.x + b for each row of an
(N, 3) array, with the bits of the C library (matrix3DMultiplyPoints: each
coordinate as matrix3DMultiplyVector gives it for (x, y, z, 1)).

points: an (N, 3) float32 array in C order is used where it lies, not
  copied; any other array of real numbers (float64, integers, a strided
  view, a list) is converted once to float32 in C order (rounding to
  nearest). NaN and inf are values like any other.
out: None (a new array), or a writable C-contiguous float32 array of shape
  (N, 3), which may be points itself (in place).
Returns out. TypeError for a dtype that does not hold real numbers or a
wrong out dtype; ValueError for a wrong shape or an unusable out. The GIL
is released while the points are mapped.)";

const char* const kApplyDirectionsDoc =
    R"(apply_directions(transform, directions, out=None) -> numpy.ndarray

Maps directions (x, y, z) through transform without its translation:
y = A.x for each row of an (N, 3) array, with the bits of the C library
(matrix3DMultiplyDirections: as matrix3DMultiplyVector maps (x, y, z, 0)).
Arguments, conversion, errors and out as in apply_points.)";

const char* const kApplyVectorsDoc = R"(apply_vectors(transform, vectors, out=None) -> numpy.ndarray

Maps homogeneous 4-vectors through transform: v' = H.v for each row of an
(N, 4) array, with the bits of the C library (matrix3DMultiplyVectors, as
matrix3DMultiplyVector on each). Arguments, conversion, errors and out as
in apply_points, with (N, 4) for (N, 3).)";

const char* const kComposeManyDoc = R"(compose_many(a, b, out=None) -> numpy.ndarray

Many products at once: out[n] = a[n] @ b[n] (apply b[n] first, then a[n]),
with the bits of matrix3DMultiply for each (matrix3DMultiplyMany). Either of
a and b may be one Transform: compose_many(parent, children) is
parent @ children[n] for each n (matrix3DMultiplyEach), and
compose_many(stack, t) is stack[n] @ t.

Stacks are (N, 4, 4) arrays of H in row-major order, as
Transform.as_matrix() gives them (np.stack([t.as_matrix() for t in ts])).
float32 in C order is used where it lies; other real arrays are converted
once, as in apply_points. out: None (a new array) or a writable
C-contiguous float32 (N, 4, 4) array, which may be a or b (in place).
The GIL is released during the products.)";

}  // namespace

void bindArrays(py::module_& module) {
  module.def("apply_points", &applyPoints, py::arg("transform"), py::arg("points"),
             py::arg("out") = py::none(), kApplyPointsDoc);
  module.def("apply_directions", &applyDirections, py::arg("transform"), py::arg("directions"),
             py::arg("out") = py::none(), kApplyDirectionsDoc);
  module.def("apply_vectors", &applyVectors, py::arg("transform"), py::arg("vectors"),
             py::arg("out") = py::none(), kApplyVectorsDoc);
  module.def("compose_many", &composeMany, py::arg("a"), py::arg("b"), py::arg("out") = py::none(),
             kComposeManyDoc);
}
