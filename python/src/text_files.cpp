// Matrix files from Python: Transform.read and Transform.write, describe()
// and file_format(), through the library's own reader, writer and the
// tool's description, on in-memory streams.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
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

// The lines of a file object the reader needs, from where it stands: four,
// each read with readline, so that the object is left at the start of what
// follows (the next matrix of a stream, say), also when it cannot seek (a
// pipe). Of a line only the first 64 KiB are kept, the rest read past: the
// reader looks at far fewer bytes of a line (STRING_LINE_CAPACITY) and
// takes a longer one as cut either way. A text file's characters are taken
// as UTF-8.
std::string objectLines(py::handle source, const char* function, size_t lines) {
  if (!py::hasattr(source, "readline"))
    throw py::type_error(std::string(function) + ": a file object needs readline()");
  const size_t kept = 65536;
  py::object readline = source.attr("readline");
  std::string bytes;
  for (size_t n = 0; n < lines; n++) {
    size_t length = 0;
    for (;;) {
      py::object part = readline(kept);
      if (part.is_none())
        throw py::value_error(std::string(function) + ": the stream has no data ready");
      if (py::isinstance<py::str>(part)) part = part.attr("encode")("utf-8", "surrogateescape");
      if (!py::isinstance<py::bytes>(part))
        part = py::module_::import("builtins").attr("bytes")(part);
      const std::string piece = part.cast<std::string>();
      if (piece.empty()) return bytes;  // the end of the stream
      if (length < kept) bytes.append(piece, 0, kept - length);
      length += piece.size();
      if (piece.back() == '\n') {
        if (length > kept) bytes += '\n';
        break;
      }
    }
  }
  return bytes;
}

// A path opened by the C library, as the C reader's callers open it.
FILE* openPath(py::handle source) {
  py::module_ os = py::module_::import("os");
  py::object path = os.attr("fspath")(source);
#if defined(_WIN32)
  const std::wstring name = os.attr("fsdecode")(path).cast<std::wstring>();
  const bool nul = name.find(L'\0') != std::wstring::npos;
#else
  const std::string name = os.attr("fsencode")(path).cast<std::string>();
  const bool nul = name.find('\0') != std::string::npos;
#endif
  if (nul) throw py::value_error("Transform.read: embedded null byte in the path");
  errno = 0;
#if defined(_WIN32)
  FILE* f = _wfopen(name.c_str(), L"rb");
#else
  FILE* f = std::fopen(name.c_str(), "rb");
#endif
  if (f == nullptr) {
    PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, path.ptr());
    throw py::error_already_set();
  }
  return f;
}

Transform readTransform(py::handle source) {
  const bool fileObject = py::hasattr(source, "read");
  std::string bytes;
  FILE* stream = nullptr;
  if (fileObject) {
    bytes = objectLines(source, "Transform.read", 4);
    stream = streamOver(bytes);
  } else {
    stream = openPath(source);
  }
  Transform t;
  char message[512];
  int status;
  {
    py::gil_scoped_release release;  // a path may be a FIFO, a slow disk
    status = matrix3DFileReadChecked(stream, t.m, message, sizeof message);
    std::fclose(stream);
  }
  if (status == 2) {  // a read error, with the system's reason
    PyErr_SetString(PyExc_OSError, message);
    throw py::error_already_set();
  }
  if (status != 0) {
    PyErr_SetString(gMatrixFileError.ptr(), message);
    throw py::error_already_set();
  }
  return t;
}

// Without loss (matrix3DFileWriteExact) unless six decimals are asked for
// (matrix3DFileWrite, the bytes of earlier versions and of other tools).
std::string fileBytes(const Transform& t, bool exact) {
  Matrix3D m;
  copyMatrix(m, t);
  CapturedStream stream;
  if (exact)
    matrix3DFileWriteExact(stream.file(), m);
  else
    matrix3DFileWrite(stream.file(), m);
  return stream.bytes();
}

void writeTransform(const Transform& t, py::handle target, bool exact) {
  const py::bytes bytes(fileBytes(t, exact));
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

source is a path (str, bytes or os.PathLike), opened and read by the C
library, or a file object (binary or text, with readline), read from where
it stands to the end of its fourth line and no further: of a stream that
holds matrices one after another, each ended by a line end, each call
reads the next. The numbers are read as the C library reads them (round
to nearest; blanks, tabs or commas between fields; extra fields and, in a
file, extra lines ignored). A malformed file raises MatrixFileError (a
ValueError) with the C library's message, e.g. "Matrix File is Wrong!!"
for fewer than four lines or "Field 2 is not a number: in
stringGetNthRealData"; OSError comes from opening or reading the file
("Matrix File cannot be read: Is a directory").)");
  transform.def("write", &writeTransform, py::arg("target"), py::kw_only(), py::arg("exact") = true,
                R"(write(target, *, exact=True) -> None

Writes the matrix file of this transform, without loss: the bytes of the
C library's matrix3DFileWriteExact, so that read() gives back the twelve
numbers of the file bit for bit (a signalling NaN comes back quiet). Each
number is "%15.6f " in the C locale where six decimals read back as the
same float, else with the fewest more decimals that do; a NaN with a
payload is nan(0x...). No newline after the last line. exact=False
writes six decimals always (matrix3DFileWrite), which may round. target
is a path (created or truncated) or a file object (written where it
stands; a text file gets the same characters).)");
  transform.def(
      "to_text", [](const Transform& t, bool exact) { return py::bytes(fileBytes(t, exact)); },
      py::kw_only(), py::arg("exact") = true,
      "to_text(*, exact=True) -> bytes\n\nThe bytes write() writes: the matrix file of this "
      "transform.");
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
