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
  // The shape of one item, without the leading N: a row of 3 or 4 floats, depending on the
  // caller's width.
  const ItemShape item{function, {width}};
  FloatInput in = floatInput(values, name, item);
  const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(in.items), width};
  // A converted input belongs to this call alone, so it serves as the result too, and source and
  // target are then the same memory. An out given by the caller takes precedence even after a
  // conversion.
  FloatArray result = out.is_none() && in.converted ? in.array : floatOutput(out, shape, item);
  // This must come before the data pointers are taken below: the copy replaces in.array, and a
  // pointer taken earlier would still lead to the overlapped memory.
  if (overlapsPartly(in.array, result)) in.array = FloatArray(in.array.attr("copy")());
  Matrix3D m;
  // The call works on a local copy of the matrix, so it does not touch the Python-owned Transform
  // once the GIL is released.
  copyMatrix(m, t);
  const float* source = in.array.data();
  // mutable_data throws on an array that is not writable, so it is called while the GIL is still
  // held.
  float* target = result.mutable_data();
  Refusal refusal;
  int status;
  {
    // Only raw pointers, the local matrix and the refusal's buffer are used in this scope. The
    // arrays in and result stay alive outside it and keep the memory valid.
    py::gil_scoped_release release;
    status = call(m, source, target, in.items, refusal.text(), refusal.size());
  }
  // The status is checked after the scope has closed, because raising a Python exception needs the
  // GIL back.
  refusal.check(status);
  return result;
}

// The origin argument as three doubles (any sequence of three real numbers).
void originArgument(py::handle origin, double o[3]) {
  py::module_ numpy = py::module_::import("numpy");
  py::array given = numpy.attr("asarray")(origin);
  const char kind = given.dtype().kind();
  // The kind is tested before the conversion to float64, which would also take booleans. The order
  // of the tests matters as well: shape(0) is asked only once ndim is known to be 1, since a
  // single number has no axis 0. So (1, 2, 3) passes with kind 'i', and (1, 2) fails on its
  // length.
  if (!(kind == 'f' || kind == 'i' || kind == 'u') || given.ndim() != 1 || given.shape(0) != 3)
    throw py::type_error("apply_points: origin must be three real numbers (x, y, z), not " +
                         std::string(py::str(py::repr(origin))));
  // Integers and narrower floats are widened here, so the three reads below find doubles whatever
  // the caller's dtype was.
  DoubleArray values = numpy.attr("ascontiguousarray")(given, numpy.attr("float64"));
  for (int k = 0; k < 3; k++) o[k] = values.at(k);
}

// The origin the library picks for points (matrix3DPointsOrigin).
void defaultOrigin(const double* points, size_t count, double o[3]) {
  Refusal refusal;
  refusal.check(matrix3DPointsOriginChecked(points, count, o, refusal.text(), refusal.size()));
}

// float64 points: mapped as offsets from a local origin, in float64.
py::array applyDoublePoints(const Transform& t, py::handle points, py::handle out,
                            py::handle origin) {
  const ItemShape item{"apply_points", {3}};
  DoubleInput in = doubleInput(points, "points", item);
  const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(in.items), 3};
  // The same choice as in mapRows, in float64: a strided view, copied once into C order, is mapped
  // within that copy.
  DoubleArray result = out.is_none() && in.converted ? in.array : doubleOutput(out, shape, item);
  if (overlapsPartly(in.array, result)) in.array = DoubleArray(in.array.attr("copy")());
  double o[3];
  // The origin is settled before any point is mapped. With an in-place result the mapping
  // overwrites the points, and the default origin is computed from them.
  if (origin.is_none())
    defaultOrigin(in.array.data(), in.items, o);
  else
    originArgument(origin, o);
  Matrix3D m;
  copyMatrix(m, t);
  const double* source = in.array.data();
  double* target = result.mutable_data();
  Refusal refusal;
  int status;
  {
    py::gil_scoped_release release;
    // Subtracting the origin first keeps digits that a float would lose. Floats near 4000000 lie
    // 0.25 apart, so x = 4000000.1 would become 4000000; with o = 4000000 the offset is about 0.1,
    // which a float holds closely.
    status = matrix3DMultiplyPointsFromOriginChecked(m, o, source, target, in.items, refusal.text(),
                                                     refusal.size());
  }
  refusal.check(status);
  return result;
}

// The points arrive as a bare handle, so pybind11 converts nothing on the way in and the caller's
// own dtype decides the path. A plain list is no float64 array and takes the float32 path.
py::array applyPoints(const Transform& t, py::handle points, py::handle out, py::handle origin) {
  if (isFloat64Array(points)) return applyDoublePoints(t, points, out, origin);
  // The float32 path has no use for an origin, so one given there is refused rather than silently
  // ignored.
  if (!origin.is_none())
    throw py::type_error(
        "apply_points: origin is for float64 points (a numpy float64 array), not " +
        std::string(py::str(py::module_::import("numpy").attr("asarray")(points).attr("dtype"))));
  return mapRows("apply_points", "points", matrix3DMultiplyPointsChecked, 3, t, points, out);
}

// This shares defaultOrigin with applyDoublePoints, so passing the result back as origin maps the
// same float64 points to the same bits as passing none.
py::array pointsOrigin(py::handle points) {
  DoubleInput in = doubleInput(points, "points", ItemShape{"points_origin", {3}});
  DoubleArray result(std::vector<py::ssize_t>{3});
  defaultOrigin(in.array.data(), in.items, result.mutable_data());
  return result;
}

// Unlike the other row calls, this one can be refused because of the transform itself: a block
// without an inverse comes back as a status, which mapRows checks.
py::array applyNormals(const Transform& t, py::handle normals, py::handle out) {
  return mapRows("apply_normals", "normals", matrix3DMultiplyNormalsChecked, 3, t, normals, out);
}

py::array applyDirections(const Transform& t, py::handle directions, py::handle out) {
  return mapRows("apply_directions", "directions", matrix3DMultiplyDirectionsChecked, 3, t,
                 directions, out);
}

// The fourth component is the caller's: 1 lets the translation act in full, as on a point, and 0
// leaves it out, as for a direction.
py::array applyVectors(const Transform& t, py::handle vectors, py::handle out) {
  return mapRows("apply_vectors", "vectors", matrix3DMultiplyVectorsChecked, 4, t, vectors, out);
}

// Stacks hold H row-major, as Transform.as_matrix() gives it; the library
// stores H column by column. So matrices pass through the library's calls
// in blocks, each transposed on the way in and out (a permutation of bits,
// no arithmetic), and the stack itself is never copied.
const size_t kBlock = 64;

// Row i, column j of H goes to [j][i]. The x translation, in row 0 and column 3, is h[3] and lands
// in dst[n][3][0].
void transposeInto(Matrix3D* dst, const float* h, size_t count) {
  for (size_t n = 0; n < count; n++, h += 16)
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) dst[n][j][i] = h[4 * i + j];
}

// The index pairs must mirror those of transposeInto, or results would come out transposed.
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
  // Two blocks of 64 matrices at 64 bytes each take 8 KB of stack, however long the stacks are.
  alignas(64) Matrix3D blockA[kBlock], blockB[kBlock];
  // One fill serves every block, because with b null the products go to blockA and blockB is never
  // written. This relies on a and b not both being null, which composeMany ensures.
  if (b == nullptr)
    for (size_t k = 0; k < kBlock; k++) std::memcpy(blockB[k], child, sizeof(Matrix3D));
  for (size_t start = 0; start < count; start += kBlock) {
    // The last block may be short: a count of 150 runs as 64, 64 and 22. A count of 0 skips the
    // loop and returns 0.
    const size_t n = count - start < kBlock ? count - start : kBlock;
    if (b != nullptr) transposeInto(blockB, b + 16 * start, n);
    if (a != nullptr) transposeInto(blockA, a + 16 * start, n);
    if (a == nullptr) {
      // The products overwrite blockB, which is loaded afresh from b on the next pass. A refusal
      // ends the loop at once, with the results of earlier blocks already in out.
      if (matrix3DMultiplyEachChecked(blockB, parent, blockB, n, refusal.text(), refusal.size()))
        return 1;
      transposeOut(out + 16 * start, blockB, n);
    } else {
      // Here blockA takes the products, since blockB may hold the repeated child that later blocks
      // still need.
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
  // With two single transforms there would be no stack to give the count, and composeBlocks needs
  // at least one.
  if (oneA && oneB) throw py::type_error("compose_many: a and b are both one Transform: use a @ b");
  // Each is filled only when its operand is one Transform. composeBlocks reads parent only if a is
  // null and child only if b is null, so the tests there and here must stay in step.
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
  // Lengths are not broadcast: a stack of 1 against a stack of 5 is refused. To repeat one matrix,
  // the caller passes a Transform.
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
  // Each stack is tested on its own, as either may overlap the result. If out began one matrix
  // after b in the same memory, writing out[63] would overwrite b[64] before the second block read
  // it.
  if (!oneB && overlapsPartly(stackB.array, result))
    stackB.array = FloatArray(stackB.array.attr("copy")());
  // The null pointers tell composeBlocks which operand is a single transform. They are set after
  // the copies above, which may have replaced the arrays.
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

const char* const kApplyPointsDoc =
    R"(apply_points(transform, points, out=None, origin=None) -> numpy.ndarray

Maps points (x, y, z) through transform: y = A.x + b for each row of an
(N, 3) array, with the bits of the C library.

float32 points (and any other array of real numbers but a float64 one:
  integers, a list) are mapped as matrix3DMultiplyPoints maps them (each
  coordinate as matrix3DMultiplyVector gives it for (x, y, z, 1)). An
  (N, 3) float32 array in C order is used where it lies, not copied; any
  other is converted once to float32 in C order (rounding to nearest).
float64 points (a numpy float64 array) keep their precision far from zero
  (georeferenced coordinates): they are mapped as offsets from a local
  origin, y = (A.o + b) + A.(x - o), by
  matrix3DMultiplyPointsFromOrigin, and the result is float64. origin:
  three numbers, or None for points_origin(points) (the first finite point
  rounded to whole numbers). A strided float64 view is copied once into C
  order.
NaN and inf are values like any other.
out: None (a new array), or a writable C-contiguous array of the result's
  dtype (float32, or float64 for float64 points) and shape (N, 3), which
  may be points itself (in place).
Returns out. TypeError for a dtype that does not hold real numbers, a
wrong out dtype or an origin given for points that are not float64;
ValueError for a wrong shape, an unusable out, or what the library
refuses (its line: a non-finite origin, a point too far from it for a
float offset). The GIL is released while the points are mapped.)";

// By this rule 2.5 rounds to 2, 3.5 to 4, and -0.4 to 0 rather than -0.
const char* const kPointsOriginDoc = R"(points_origin(points) -> numpy.ndarray

The origin apply_points takes for float64 points when none is given
(matrix3DPointsOrigin): the first point whose three coordinates are
finite, each rounded to the nearest whole number (halves to even, never
-0), or (0, 0, 0) if there is none; a float64 array of shape (3,). points:
(N, 3), any array of real numbers (converted to float64).)";

// For a block that doubles x, the normal (0.6, 0.8, 0) first becomes (0.3, 0.8, 0), of length
// about 0.854. Scaled back to length 1 it is about (0.351, 0.936, 0).
const char* const kApplyNormalsDoc =
    R"(apply_normals(transform, normals, out=None) -> numpy.ndarray

Maps surface normals (x, y, z) so that they stay perpendicular to the
mapped surface (matrix3DMultiplyNormals): a rigid transform maps them as
apply_directions does, bit for bit; any other through the transpose of
its inverse, each image scaled back to its normal's length (unit normals
stay unit, zero stays zero). ValueError, with the library's line, for a
block without an inverse. Arguments, conversion, errors and out as in
apply_points for float32.)";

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

// Transform should be bound before this runs: pybind11 writes the signatures into the docstrings
// at def time and shows a C++ type name for a class it does not know yet.
void bindArrays(py::module_& module) {
  // kw_only makes origin a named argument, so a third positional argument is always out and a
  // fourth is a TypeError.
  module.def("apply_points", &applyPoints, py::arg("transform"), py::arg("points"),
             py::arg("out") = py::none(), py::kw_only(), py::arg("origin") = py::none(),
             kApplyPointsDoc);
  module.def("points_origin", &pointsOrigin, py::arg("points"), kPointsOriginDoc);
  module.def("apply_normals", &applyNormals, py::arg("transform"), py::arg("normals"),
             py::arg("out") = py::none(), kApplyNormalsDoc);
  module.def("apply_directions", &applyDirections, py::arg("transform"), py::arg("directions"),
             py::arg("out") = py::none(), kApplyDirectionsDoc);
  module.def("apply_vectors", &applyVectors, py::arg("transform"), py::arg("vectors"),
             py::arg("out") = py::none(), kApplyVectorsDoc);
  // Both a and b are plain handles, so one overload takes stacks and Transforms alike, and
  // composeMany tells them apart itself.
  module.def("compose_many", &composeMany, py::arg("a"), py::arg("b"), py::arg("out") = py::none(),
             kComposeManyDoc);
}
