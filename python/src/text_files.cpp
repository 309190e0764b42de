// Matrix files from Python: Transform.read and Transform.write, describe()
// and file_format(), through the library's own reader, writer and the
// tool's description, on in-memory streams.
#include <cstdio>
#include <string>

#include "describe.h"
#include "transform.h"

namespace {

// A stream for the library to write to; its bytes come back as a string.
class CapturedStream {
 public:
  CapturedStream() {
#if defined(_WIN32)
    file_ = std::tmpfile();
#else
    file_ = open_memstream(&buffer_, &size_);
#endif
    if (file_ == nullptr) throw std::runtime_error("matrix3d: no stream to write into");
  }
  ~CapturedStream() {
    if (file_ != nullptr) std::fclose(file_);
    std::free(buffer_);
  }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  FILE* file() const { return file_; }
  // All that was written (a writer that moved back to the start overwrote
  // what was there, as in a file).
  std::string bytes() {
    std::fflush(file_);
#if defined(_WIN32)
    std::fseek(file_, 0L, SEEK_END);
    const long length = std::ftell(file_);
    std::string s(static_cast<size_t>(length), '\0');
    std::rewind(file_);
    s.resize(std::fread(&s[0], 1, s.size(), file_));
    return s;
#else
    return std::string(buffer_, size_);
#endif
  }

 private:
  FILE* file_ = nullptr;
  char* buffer_ = nullptr;
  size_t size_ = 0;
};

// A read-only stream over bytes, for the library's reader.
FILE* streamOver(const std::string& bytes) {
#if !defined(_WIN32)
  if (!bytes.empty()) {
    FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
    if (f != nullptr) return f;
  }
#endif
  FILE* f = std::tmpfile();
  if (f == nullptr) throw std::runtime_error("matrix3d: no stream to read from");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

py::object gMatrixFileError;

// The bytes of a path or of what a file object reads from where it stands.
std::string sourceBytes(py::handle source) {
  py::object data;
  if (py::hasattr(source, "read")) {
    data = source.attr("read")();
  } else {
    py::object path = py::module_::import("os").attr("fspath")(source);
    py::object file = py::module_::import("io").attr("open")(path, "rb");
    try {
      data = file.attr("read")();
    } catch (...) {
      file.attr("close")();
      throw;
    }
    file.attr("close")();
  }
  if (py::isinstance<py::str>(data)) data = data.attr("encode")("utf-8", "surrogateescape");
  if (!py::isinstance<py::bytes>(data))
    data = py::bytes(py::module_::import("builtins").attr("bytes")(data));
  return data.cast<std::string>();
}

Transform readTransform(py::handle source) {
  const std::string bytes = sourceBytes(source);
  Transform t;
  char message[512];
  int status;
  {
    FILE* stream = streamOver(bytes);
    status = matrix3DFileReadChecked(stream, t.m, message, sizeof message);
    std::fclose(stream);
  }
  if (status == 2) throw std::runtime_error(message);  // no read error on memory; never seen
  if (status != 0) {
    PyErr_SetString(gMatrixFileError.ptr(), message);
    throw py::error_already_set();
  }
  return t;
}

std::string fileBytes(const Transform& t) {
  Matrix3D m;
  copyMatrix(m, t);
  CapturedStream stream;
  matrix3DFileWrite(stream.file(), m);
  return stream.bytes();
}

void writeTransform(const Transform& t, py::handle target) {
  const py::bytes bytes(fileBytes(t));
  if (py::hasattr(target, "write")) {
    // A binary file takes the bytes, a text file the same characters.
    if (py::isinstance(target, py::module_::import("io").attr("TextIOBase")))
      target.attr("write")(bytes.attr("decode")("ascii"));
    else
      target.attr("write")(bytes);
    return;
  }
  py::object path = py::module_::import("os").attr("fspath")(target);
  py::object file = py::module_::import("io").attr("open")(path, "wb");
  try {
    file.attr("write")(bytes);
  } catch (...) {
    file.attr("close")();
    throw;
  }
  file.attr("close")();
}

std::string description(const Transform& t) {
  CapturedStream stream;
  writeDescription(stream.file(), describeTransform(t.m));
  return stream.bytes();
}

std::string fileFormat() {
  CapturedStream stream;
  matrix3DFileFormat(stream.file());
  return stream.bytes();
}

}  // namespace

void bindTextFiles(py::module_& module, py::class_<Transform>& transform) {
  gMatrixFileError = py::reinterpret_steal<py::object>(
      PyErr_NewExceptionWithDoc("matrix3d.MatrixFileError",
                                "A matrix file that is malformed: too few lines, or a field "
                                "missing or not a number. The message is the line the C "
                                "library's matrix3DFileRead prints before it ends the process.",
                                PyExc_ValueError, nullptr));
  module.attr("MatrixFileError") = gMatrixFileError;

  transform.def_static("read", &readTransform, py::arg("source"),
                       R"(read(source) -> Transform

Reads a matrix file (four lines: the rows of A, then b).

source is a path (str or os.PathLike) or a file object, read from where
it stands (binary or text). The numbers are read as the C library reads
them (round to nearest; blanks, tabs or commas between fields; extra
fields and lines ignored). A malformed file raises MatrixFileError (a
ValueError) with the C library's message, e.g. "Matrix File is Wrong!!"
for fewer than four lines or "Field 2 is not a number: in
stringGetNthRealData"; OSError comes from opening or reading the file.)");
  transform.def("write", &writeTransform, py::arg("target"),
                R"(write(target) -> None

Writes the matrix file of this transform, the bytes of the C library's
matrix3DFileWrite: each number as "%15.6f " in the C locale, no newline
after the last line. target is a path (created or truncated) or a file
object (written where it stands; a text file gets the same characters).)");
  transform.def(
      "to_text", [](const Transform& t) { return py::bytes(fileBytes(t)); },
      "to_text() -> bytes\n\nThe bytes write() writes: the matrix file of this transform.");
  transform.def("describe", &description,
                R"(describe() -> str

What this transform is, as `matrix3d describe` prints it: translation,
rotation (axis and angle, quaternion w first), determinant, distance from
orthonormal, and whether it is rigid. Computed in double precision from
the stored floats: a report for people, not exact arithmetic.)");
  module.def("file_format", &fileFormat,
             "file_format() -> str\n\nThe five-line description of the matrix file format "
             "(matrix3DFileFormat).");
}
