// The extension module matrix3d._matrix3d; the package matrix3d
// (__init__.py) exports what it defines.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

#include "transform.h"

namespace {

// FNV-1a, 64 bits, over bytes, from state h: the hash of the corpus digest
// (tests/tools/corpus_digest.cpp), for the test that computes it from Python.
uint64_t fnv1a64(const py::bytes& data, uint64_t h) {
  char* p;
  py::ssize_t n;
  PyBytes_AsStringAndSize(data.ptr(), &p, &n);
  for (py::ssize_t i = 0; i < n; i++) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  return h;
}

}  // namespace

PYBIND11_MODULE(_matrix3d, module) {
  // Each docstring starts with the signature, written for people.
  py::options options;
  options.disable_function_signatures();
  module.doc() = "Exact single-precision 3-D affine transforms: the C library Matrix3D.";
  module.attr("VERSION") = MATRIX3D_VERSION_STRING;
  bindTransform(module);
  bindArrays(module);
  module.def("_fnv1a64", &fnv1a64, py::arg("data"), py::arg("h"),
             "_fnv1a64(data, h) -> int\n\nFNV-1a (64 bits) of data from state h: for the tests.");
}
