// matrix3d.Transform: one Matrix3D, immutable, so that a call may read it
// with the GIL released while other threads use the same object.
#ifndef MATRIX3D_PYTHON_TRANSFORM_H
#define MATRIX3D_PYTHON_TRANSFORM_H

#include <pybind11/pybind11.h>

#include <cstring>

#include "Matrix3D.h"

namespace py = pybind11;

struct Transform {
  alignas(16) Matrix3D m;
};

// A copy of t's matrix, for a call that writes its argument or runs
// without the GIL.
inline void copyMatrix(Matrix3D dst, const Transform& t) {
  std::memcpy(dst, t.m, sizeof(Matrix3D));
}

void bindTransform(py::module_& module);
void bindArrays(py::module_& module);
void bindTextFiles(py::module_& module, py::class_<Transform>& transform);
void bindRotations(py::module_& module, py::class_<Transform>& transform);

#endif
