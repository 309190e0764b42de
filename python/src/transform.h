// matrix3d.Transform: one Matrix3D, immutable, so that a call may read it
// with the GIL released while other threads use the same object.
#ifndef MATRIX3D_PYTHON_TRANSFORM_H
#define MATRIX3D_PYTHON_TRANSFORM_H

#include <pybind11/pybind11.h>

#include <cstring>
#include <string>
#include <vector>

#include "Matrix3D.h"

namespace py = pybind11;

// The message buffer of a checked call. A refused input is the library's
// line, raised as ValueError: the bindings add no check and no text of
// their own. `quoted` bytes more for a string of the caller's that the
// line quotes (an Euler sequence), so that the line is whole.
class Refusal {
 public:
  explicit Refusal(size_t quoted = 0) : text_(MATRIX3D_MESSAGE_SIZE + quoted, '\0') {}
  char* text() { return text_.data(); }
  size_t size() const { return text_.size(); }
  // The status of the checked call: 0 done, else raises its line.
  void check(int status) const {
    if (status != 0) throw py::value_error(text_.data());
  }

 private:
  std::vector<char> text_;
};

struct Transform {
  alignas(16) Matrix3D m;
};

// A copy of t's matrix, for a call that writes its argument or runs
// without the GIL.
inline void copyMatrix(Matrix3D dst, const Transform& t) {
  std::memcpy(dst, t.m, sizeof(Matrix3D));
}

// A sequence argument as the C string the library takes: one with a NUL
// would be cut short there, and a refusal would quote another sequence
// than the one given.
inline const char* sequenceArgument(const std::string& sequence) {
  if (sequence.find('\0') != std::string::npos)
    throw py::value_error("sequence must not hold a NUL character");
  return sequence.c_str();
}

void bindTransform(py::module_& module);
void bindArrays(py::module_& module);
void bindTextFiles(py::module_& module, py::class_<Transform>& transform);
void bindRotations(py::module_& module, py::class_<Transform>& transform);
void bindDraw(py::module_& module, py::class_<Transform>& transform);

#endif
