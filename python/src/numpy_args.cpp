/*
 * Checks the numpy arrays and numbers that Python passes to the bindings and hands them on in the
 * exact type and C order the library works with. Inputs and outputs each go through one template,
 * with thin float32 and float64 wrappers around it. An input in another layout or real type is
 * converted into a second array, but an output is taken as it is or refused, since results written
 * to a copy would not reach the caller. Shapes are compared with an ItemShape, which also supplies
 * the function's name and the expected shape for the messages.
 */
#include "numpy_args.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Matrix3D.h"

// The length of s tells whether a separator is due: "(N" already has two characters, so a batch of
// {3} gives "(N, 3)", while a single {4, 4} gives "(4, 4)" and a single {3} the one-element tuple
// "(3,)".
std::string ItemShape::text() const {
  std::string s = batch ? "(N" : "(";
  for (py::ssize_t n : shape) s += (s.size() > 1 ? ", " : "") + std::to_string(n);
  return s + (shape.size() == 1 && !batch ? ",)" : ")");
}

// One dimension gets Python's trailing comma, "(5,)"; an array of no dimensions gives "()".
std::string shapeText(const py::array& a) {
  std::string s = "(";
  for (py::ssize_t i = 0; i < a.ndim(); i++) {
    if (i > 0) s += ", ";
    s += std::to_string(a.shape(i));
  }
  if (a.ndim() == 1) s += ",";
  return s + ")";
}

namespace {

// The trailing dimensions are the item's and there is one more in front
// (any number of leading ones would do for numpy, but the documented
// shapes are (N, ...) and a stray extra axis is more often a mistake).
bool hasItemShape(const py::array& a, const ItemShape& item) {
  const py::ssize_t dims = static_cast<py::ssize_t>(item.shape.size());
  const py::ssize_t first = item.batch ? 1 : 0;
  // The count must match before any size is read, as a.shape(i) throws for a dimension the array
  // lacks. With item {3} in a batch, (5, 3) and (0, 3) pass and (3,) does not.
  if (a.ndim() != dims + first) return false;
  for (py::ssize_t i = 0; i < dims; i++)
    if (a.shape(i + first) != item.shape[static_cast<size_t>(i)]) return false;
  return true;
}

void checkShape(const py::array& a, const char* name, const ItemShape& item) {
  if (!hasItemShape(a, item))
    throw py::value_error(std::string(item.function) + ": " + name + " must have shape " +
                          item.text() + ", not " + shapeText(a));
}

// Real numbers: floating point of any width and integers; not booleans,
// complex numbers, objects, strings or dates.
bool holdsRealNumbers(const py::dtype& dtype) {
  const char kind = dtype.kind();
  return kind == 'f' || kind == 'i' || kind == 'u';
}

// An array of real numbers as Array's type in C order: the caller's where
// it lies so, else converted once; `type` names the type in messages.
template <typename Input, typename Array>
Input convertedInput(py::handle value, const char* name, const ItemShape& item, const char* type) {
  // check_ only looks and never converts, so a list, another dtype or a stepped slice goes on to
  // the conversion below.
  if (Array::check_(value)) {
    Array array = py::reinterpret_borrow<Array>(value);
    checkShape(array, name, item);
    // Shares the caller's memory, so writing to it would change the caller's array. shape(0)
    // exists for a batch because checkShape has just required the leading dimension.
    return {array, false, item.batch ? static_cast<size_t>(array.shape(0)) : 1};
  }
  py::module_ numpy = py::module_::import("numpy");
  py::array given = numpy.attr("asarray")(value);
  // Has to come before the conversion, which would quietly turn booleans into 0 and 1.
  if (!holdsRealNumbers(given.dtype()))
    throw py::type_error(std::string(item.function) + ": " + name + " must hold real numbers (" +
                         type + ", or a type converted to it), not " +
                         std::string(py::str(given.dtype())));
  // Checked before ascontiguousarray, which returns at least one dimension: a bare number would be
  // reported as (1,) instead of ().
  checkShape(given, name, item);
  Array array = numpy.attr("ascontiguousarray")(given, numpy.attr(type));
  return {array, true, item.batch ? static_cast<size_t>(array.shape(0)) : 1};
}

}  // namespace

FloatInput floatInput(py::handle value, const char* name, const ItemShape& item) {
  return convertedInput<FloatInput, FloatArray>(value, name, item, "float32");
}

bool isFloat64Array(py::handle value) {
  if (!py::isinstance<py::array>(value)) return false;
  const py::dtype dtype = py::reinterpret_borrow<py::array>(value).dtype();
  // The shape plays no part, and a list of Python floats is not such an array.
  return dtype.kind() == 'f' && dtype.itemsize() == 8;  // either byte order
}

DoubleInput doubleInput(py::handle value, const char* name, const ItemShape& item) {
  return convertedInput<DoubleInput, DoubleArray>(value, name, item, "float64");
}

namespace {

template <typename Array>
Array arrayOutput(py::handle out, const std::vector<py::ssize_t>& shape, const ItemShape& item,
                  const py::dtype& dtype, const char* dtypeName) {
  // The new array's elements are not initialised; the caller has to fill all of them.
  if (out.is_none()) return Array(shape);
  // The common case first, without building a message: the dtype, C order,
  // writable, of the shape.
  if (Array::check_(out)) {
    py::array array = py::reinterpret_borrow<py::array>(out);
    // The dimension counts are compared first because std::equal reads shape.size() entries from
    // array.shape().
    if (array.writeable() && static_cast<size_t>(array.ndim()) == shape.size() &&
        std::equal(shape.begin(), shape.end(), array.shape()))
      return py::reinterpret_borrow<Array>(out);
  }
  const std::string what = std::string(item.function) + ": out";
  if (!py::isinstance<py::array>(out)) throw py::type_error(what + " must be a numpy array");
  py::array array = py::reinterpret_borrow<py::array>(out);
  if (!array.dtype().equal(dtype))
    throw py::type_error(what + " must be " + dtypeName + " in the machine's byte order, not " +
                         std::string(py::str(array.dtype())));
  const std::vector<py::ssize_t> actual(array.shape(), array.shape() + array.ndim());
  if (actual != shape) {
    std::string s = "(";
    for (size_t i = 0; i < shape.size(); i++) s += (i ? ", " : "") + std::to_string(shape[i]);
    s += shape.size() == 1 ? ",)" : ")";
    throw py::value_error(what + " must have shape " + s + ", not " + shapeText(array));
  }
  // Type and shape already match here, so only the layout can fail, as for a Fortran-ordered array
  // or a slice with a step.
  if (!Array::check_(array))
    throw py::value_error(what + " must be C-contiguous (numpy.ascontiguousarray)");
  if (!array.writeable()) throw py::value_error(what + " is read-only");
  return py::reinterpret_borrow<Array>(array);
}

}  // namespace

DoubleArray doubleOutput(py::handle out, const std::vector<py::ssize_t>& shape,
                         const ItemShape& item) {
  return arrayOutput<DoubleArray>(out, shape, item, py::dtype::of<double>(), "float64");
}

FloatArray floatOutput(py::handle out, const std::vector<py::ssize_t>& shape,
                       const ItemShape& item) {
  return arrayOutput<FloatArray>(out, shape, item, py::dtype::of<float>(), "float32");
}

// Meant for contiguous arrays, where nbytes is the whole extent. For float32 x of shape (5, 3),
// x[:-1] and x[1:] are 48 bytes each, 12 apart, and overlap partly; x with itself does not, which
// leaves work in place possible.
bool overlapsPartly(const py::array& a, const py::array& b) {
  const auto begin = [](const py::array& x) { return reinterpret_cast<uintptr_t>(x.data()); };
  const auto end = [&](const py::array& x) {
    return begin(x) + static_cast<uintptr_t>(x.nbytes());
  };
  // An empty array that starts inside the other would otherwise pass the range test below.
  if (a.nbytes() == 0 || b.nbytes() == 0) return false;
  if (begin(a) == begin(b) && a.nbytes() == b.nbytes()) return false;
  return begin(a) < end(b) && begin(b) < end(a);
}

float realArgument(py::handle value, const char* name) {
  PyObject* object = value.ptr();
  if (PyFloat_CheckExact(object)) return matrix3DRealFromDouble(PyFloat_AS_DOUBLE(object));
  // numpy.float32, looked up once and kept for the life of the process.
  static PyObject* const float32 =
      py::object(py::module_::import("numpy").attr("float32")).release().ptr();
  // Read through the buffer as four raw bytes, because going through a double could change a
  // signalling NaN.
  if (PyObject_TypeCheck(object, reinterpret_cast<PyTypeObject*>(float32))) {
    Py_buffer view;
    if (PyObject_GetBuffer(object, &view, PyBUF_SIMPLE) == 0) {
      float f = 0;
      const bool whole = view.len == static_cast<Py_ssize_t>(sizeof f);
      if (whole) std::memcpy(&f, view.buf, sizeof f);
      PyBuffer_Release(&view);
      if (whole) return f;
    }
    // A failed buffer request leaves a Python error set; it is dropped so that the general path
    // below starts without one.
    PyErr_Clear();
  }
  // Complex needs its own test since PyNumber_Check accepts it. Strings fail PyNumber_Check.
  if (PyComplex_Check(object) || (!PyFloat_Check(object) && !PyNumber_Check(object)))
    throw py::type_error(std::string(name) + " must be a real number, not " +
                         std::string(py::str(value.get_type().attr("__name__"))));
  const double d = PyFloat_AsDouble(object);
  // -1.0 is also a valid result, so only a pending error marks a failure, such as the
  // OverflowError for 10**400.
  if (d == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  return matrix3DRealFromDouble(d);
}
