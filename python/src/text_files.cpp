// Matrix files from Python: Transform.read and Transform.write, their text
// forms, describe() and file_format(), through the library's own readers,
// writers and description, on in-memory streams.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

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

// What a file object's read or readline gave, as bytes: a text file's
// characters as UTF-8. None is a non-blocking stream with nothing ready.
std::string partBytes(py::object part, const char* function) {
  if (part.is_none())
    throw py::value_error(std::string(function) + ": the stream has no data ready");
  if (py::isinstance<py::str>(part)) part = part.attr("encode")("utf-8", "surrogateescape");
  if (!py::isinstance<py::bytes>(part)) part = py::module_::import("builtins").attr("bytes")(part);
  return part.cast<std::string>();
}

// The lines of a file object the matrix file reader needs, from where it
// stands: four, each read with readline, so that the object is left at the
// start of what follows (the next matrix of a stream, say), also when it
// cannot seek (a pipe). Of a line only the first 64 KiB are kept, the rest
// read past: the reader looks at far fewer bytes of a line
// (STRING_LINE_CAPACITY) and takes a longer one as cut either way.
std::string objectLines(py::handle source, const char* function) {
  if (!py::hasattr(source, "readline"))
    throw py::type_error(std::string(function) + ": a file object needs readline()");
  const size_t kept = 65536;
  py::object readline = source.attr("readline");
  std::string bytes;
  for (int n = 0; n < 4; n++) {
    size_t length = 0;
    for (;;) {
      const std::string piece = partBytes(readline(kept), function);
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

// All that a file object holds from where it stands: the 4x4 reader takes
// a whole text (16 numbers, no more).
std::string objectRest(py::handle source, const char* function) {
  py::object read = source.attr("read");
  std::string bytes;
  for (;;) {
    const std::string part = partBytes(read(65536), function);
    if (part.empty()) return bytes;
    bytes += part;
  }
}

// A path opened by the C library, as the C reader's callers open it.
FILE* openPath(py::handle source, const char* function) {
  py::module_ os = py::module_::import("os");
  py::object path = os.attr("fspath")(source);
#if defined(_WIN32)
  const std::wstring name = os.attr("fsdecode")(path).cast<std::wstring>();
  const bool nul = name.find(L'\0') != std::wstring::npos;
#else
  const std::string name = os.attr("fsencode")(path).cast<std::string>();
  const bool nul = name.find('\0') != std::string::npos;
#endif
  if (nul) throw py::value_error(std::string(function) + ": embedded null byte in the path");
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

using CheckedReader = int (*)(FILE*, Matrix3D, char*, size_t);

// source (a path or a file object) through reader: 0 read, 1 malformed, 2
// a read error, 3 (the strict matrix file reader) the text of the other
// reader, whose call `instead` names. A file object that can seek is left
// where it stood when the text is refused, so that it can be read again.
Transform readWith(py::handle source, const char* function, CheckedReader reader, bool wholeText,
                   const char* instead) {
  std::string bytes;
  FILE* stream = nullptr;
  py::object start;
  if (py::hasattr(source, "read")) {
    if (py::hasattr(source, "seekable") && py::bool_(source.attr("seekable")())) {
      try {
        start = source.attr("tell")();
      } catch (py::error_already_set& e) {
        // A text file being iterated (next()) cannot tell: read it all the same.
        if (!e.matches(PyExc_OSError)) throw;
      }
    }
    bytes = wholeText ? objectRest(source, function) : objectLines(source, function);
    stream = streamOver(bytes);
  } else {
    stream = openPath(source, function);
  }
  Transform t;
  char message[512];
  int status;
  {
    py::gil_scoped_release release;  // a path may be a FIFO, a slow disk
    status = reader(stream, t.m, message, sizeof message);
    std::fclose(stream);
  }
  if (status == 0) return t;
  if (start) source.attr("seek")(start);
  if (status == 2) {  // a read error, with the system's reason
    PyErr_SetString(PyExc_OSError, message);
    throw py::error_already_set();
  }
  const std::string text = status == 3 ? std::string(message) + ": " + instead : message;
  PyErr_SetString(gMatrixFileError.ptr(), text.c_str());
  throw py::error_already_set();
}

Transform readTransform(py::handle source) {
  return readWith(source, "Transform.read", matrix3DFileReadStrictChecked, false,
                  "read it with Transform.read_homogeneous");
}

Transform readHomogeneous(py::handle source) {
  return readWith(source, "Transform.read_homogeneous", matrix3DHomogeneousReadChecked, true,
                  nullptr);
}

// The text (bytes, or a str as UTF-8) as a file object, for readWith.
py::object textStream(py::handle text, const char* function) {
  if (py::isinstance<py::str>(text)) return py::module_::import("io").attr("StringIO")(text);
  if (!py::isinstance<py::bytes>(text) && !py::isinstance<py::bytearray>(text))
    throw py::type_error(std::string(function) + ": the text must be bytes or str");
  return py::module_::import("io").attr("BytesIO")(text);
}

Transform transformFromText(py::handle text) {
  const char* function = "Transform.from_text";
  return readWith(textStream(text, function), function, matrix3DFileReadStrictChecked, true,
                  "read it with Transform.from_homogeneous_text");
}

Transform homogeneousFromText(py::handle text) {
  const char* function = "Transform.from_homogeneous_text";
  return readWith(textStream(text, function), function, matrix3DHomogeneousReadChecked, true,
                  nullptr);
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

std::string homogeneousBytes(const Transform& t) {
  Matrix3D m;
  copyMatrix(m, t);
  CapturedStream stream;
  matrix3DHomogeneousWrite(stream.file(), m);
  return stream.bytes();
}

// bytes into target: a path (created or truncated) or a file object, at
// its position; a text file gets the same characters.
void writeBytes(const std::string& text, py::handle target) {
  const py::bytes bytes(text);
  if (py::hasattr(target, "write")) {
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

// The Euler sequences describe() is asked for: None, one sequence (a
// str), or an iterable of them; the library takes or refuses each.
std::vector<std::string> eulerSequences(py::handle euler) {
  std::vector<std::string> sequences;
  if (euler.is_none()) return sequences;
  const py::list names = py::isinstance<py::str>(euler)
                             ? py::list(py::make_tuple(euler))
                             : py::list(py::module_::import("builtins").attr("list")(euler));
  for (py::handle name : names) {
    if (!py::isinstance<py::str>(name))
      throw py::type_error("describe: euler must be a sequence name or names (str)");
    sequences.push_back(name.cast<std::string>());
    sequenceArgument(sequences.back());  // no NUL inside
  }
  return sequences;
}

std::string description(const Transform& t, py::handle euler) {
  Matrix3D m;
  copyMatrix(m, t);
  const std::vector<std::string> sequences = eulerSequences(euler);
  std::vector<const char*> names;
  size_t longest = 0;
  for (const std::string& sequence : sequences) {
    names.push_back(sequence.c_str());
    longest = std::max(longest, sequence.size());
  }
  std::string text(1024, '\0');
  for (;;) {
    size_t length = 0;
    Refusal refusal(longest);
    refusal.check(matrix3DDescribeChecked(m, names.data(), names.size(), &text[0], text.size(),
                                          &length, refusal.text(), refusal.size()));
    if (length < text.size()) return text.substr(0, length);
    text.assign(length + 1, '\0');
  }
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
                                "A matrix file or 4x4 text that is malformed: too few lines "
                                "or numbers, a field missing or not a number, a 4x4 matrix "
                                "where a matrix file is read. The message is the C library's "
                                "(for a matrix file, the line matrix3DFileRead prints before "
                                "it ends the process).",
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
stringGetNthRealData"; so does a 4x4 matrix written row by row (four
numbers a line, the last 0 0 0 1), which read_homogeneous reads
(matrix3DFileReadStrictChecked). A file object that can seek is left
where it stood when its text is refused. OSError comes from opening or
reading the file ("Matrix File cannot be read: Is a directory").)");
  transform.def_static("read_homogeneous", &readHomogeneous, py::arg("source"),
                       R"(read_homogeneous(source) -> Transform

Reads the 4x4 homogeneous matrix H written row by row, as PDAL, Open3D,
CloudCompare and numpy.savetxt(path, H) write it: 16 numbers in any
layout of lines, separated by blanks, tabs, commas or line ends, the last
row exactly 0 0 0 1 (matrix3DHomogeneousReadChecked). Each number is
rounded to float as read() rounds.

source is a path or a file object (binary or text), read from where it
stands to its end. Another count of numbers, a field that is not a
number or another last row raises MatrixFileError with the library's
message; a file object that can seek is then left where it stood.)");
  transform.def_static("from_text", &transformFromText, py::arg("text"),
                       R"(from_text(text) -> Transform

The transform of a matrix file's text (bytes, or str), as to_text()
writes it: read() on the text rather than on a file, with its errors.)");
  transform.def_static("from_homogeneous_text", &homogeneousFromText, py::arg("text"),
                       R"(from_homogeneous_text(text) -> Transform

The transform of a 4x4 text (bytes, or str), as to_homogeneous_text()
writes it: read_homogeneous() on the text, with its errors.)");
  transform.def(
      "write",
      [](const Transform& t, py::handle target, bool exact) {
        writeBytes(fileBytes(t, exact), target);
      },
      py::arg("target"), py::kw_only(), py::arg("exact") = true,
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
  transform.def(
      "write_homogeneous",
      [](const Transform& t, py::handle target) { writeBytes(homogeneousBytes(t), target); },
      py::arg("target"),
      R"(write_homogeneous(target) -> None

Writes H row by row, four lines of four numbers, each line ended by a
newline, every float kept (matrix3DHomogeneousWrite): the text
read_homogeneous reads back bit for bit and other tools read as a 4x4
matrix. target as in write().)");
  transform.def(
      "to_homogeneous_text", [](const Transform& t) { return py::bytes(homogeneousBytes(t)); },
      "to_homogeneous_text() -> bytes\n\nThe bytes write_homogeneous() writes: H row by row.");
  transform.def("describe", &description, py::arg("euler") = py::none(),
                R"(describe(euler=None) -> str

What this transform is, as `matrix3d describe` prints it: translation,
rotation (axis and angle, quaternion w first), determinant, distance from
orthonormal, and whether it is rigid (matrix3DDescribeChecked). euler: an
Euler sequence ("ZYX") or a list of them, each adding the line
"euler SEQ:" with the angles in degrees, as `describe --euler SEQ` does;
one the library refuses raises ValueError with its message. Computed in
double precision from the stored floats: a report for people, not exact
arithmetic.)");
  module.def("file_format", &fileFormat,
             "file_format() -> str\n\nThe five-line description of the matrix file format "
             "(matrix3DFileFormat).");
}
