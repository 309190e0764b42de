// How the array functions take their numpy arguments: float32 in C order is
// used where it lies; anything else that holds real numbers is converted
// once (numpy.ascontiguousarray(x, dtype=numpy.float32)); other dtypes are a
// TypeError and other shapes a ValueError, each naming the function and
// the argument.
#ifndef MATRIX3D_PYTHON_NUMPY_ARGS_H
#define MATRIX3D_PYTHON_NUMPY_ARGS_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>
#include <vector>

namespace py = pybind11;

using FloatArray = py::array_t<float, py::array::c_style>;

// An input of shape (..., item[0], item[1], ...), float32 in C order.
struct FloatInput {
  FloatArray array;
  bool converted;  // a fresh array of our own, not the caller's
  size_t items;    // how many items of the trailing shape it holds (1 if not a batch)
};

// What a function is called and the trailing shape of one item: (3,) for
// points, (4,) for vectors, (4, 4) for matrices.
struct ItemShape {
  const char* function;
  std::vector<py::ssize_t> shape;
  bool batch = true;  // false: one item, of the shape alone
  // "(N, 3)": how the documentation writes the expected shape.
  std::string text() const;
};

FloatInput floatInput(py::handle value, const char* name, const ItemShape& item);

// float64 points, for the double path: an array of float64 (either byte
// order). Native and in C order it is used where it lies, else copied once
// into that.
using DoubleArray = py::array_t<double, py::array::c_style>;
struct DoubleInput {
  DoubleArray array;
  bool converted;
  size_t items;
};
bool isFloat64Array(py::handle value);
// Any array of real numbers as float64 in C order (a float64 one in C
// order where it lies).
DoubleInput doubleInput(py::handle value, const char* name, const ItemShape& item);
DoubleArray doubleOutput(py::handle out, const std::vector<py::ssize_t>& shape,
                         const ItemShape& item);

// The output: `out` if given (float32, C order, writable, of `shape`),
// else a new array of `shape`.
FloatArray floatOutput(py::handle out, const std::vector<py::ssize_t>& shape,
                       const ItemShape& item);

// Whether the bytes of a and b overlap, without being the same bytes.
bool overlapsPartly(const py::array& a, const py::array& b);

// A number argument as the library's element: a numpy.float32 bit for bit
// (a signalling NaN too, which a Python float cannot hold); any other real
// number through its double, rounded to nearest, +-inf beyond the float
// range, a NaN narrowed as on x86 and ARM (matrix3DRealFromDouble).
float realArgument(py::handle value, const char* name);

// The shape of an array, as numpy prints it: "(5, 4)".
std::string shapeText(const py::array& a);

#endif
