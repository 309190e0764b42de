// `matrix3d draw FILE...`: the poses as one SVG picture, made by the
// library (matrix3DDrawSVGChecked); the tool reads the files and writes
// the bytes.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Matrix3D.h"
#include "line_input.h"
#include "number_range.h"
#include "table_reader.h"
#include "tool.h"

const char kDrawHelp[] =
    "Writes one SVG picture of the transforms in the FILEs ('-' for standard\n"
    "input), a chain in the order given: each drawn as it is, their origins\n"
    "joined in turn (to draw composed transforms, compose them first). Four\n"
    "views (oblique, top, front, side) show the world axes (grey), each pose's\n"
    "axes (x red, y green, z blue, labelled), the unit cube before (dashed) and\n"
    "after the last pose (solid), and a caption line per pose of what describe\n"
    "says: rotation axis and angle, translation, and scaled, sheared or\n"
    "mirrored when the block is not a rotation.\n"
    "  --points FILE      a table of points, read as apply reads it, drawn before\n"
    "                     and after the last pose: at most 2000 of them (every\n"
    "                     k-th), and their bounding box always\n"
    "  --azimuth DEG      the oblique view's turn about z (default 30)\n"
    "  --elevation DEG    its eye above the xy plane (default 20)\n"
    "  -o OUT.svg         the file to write (default standard output)\n"
    "The same input gives the same bytes on every platform. Nothing is written\n"
    "when a file or the picture is refused.\n";

namespace {

// The points of a file as apply reads its lines; false after reporting.
bool loadPoints(const char* path, std::vector<float>* xyz) {
  LineInput* in = openInput(path);
  if (in == nullptr) return false;
  bool ok = true;
  RangeWarnings ranges(in->name());
  // A table, as apply reads it: the separator from the data, a header, x y
  // z by name or the first three, other columns not read.
  TableReader reader{TableColumns{}};
  char* line;
  size_t length;
  while (ok && in->next(&line, &length)) {
    const TableReader::Kind kind = reader.read(line, length, in->lineCount());
    if (kind == TableReader::Kind::kKept) continue;
    if (kind == TableReader::Kind::kBad) {
      fail(kExitFailure, "%s: line %ld%s", in->name().c_str(), in->lineCount(),
           reader.fault().c_str());
      ok = false;
      break;
    }
    for (int k = 0; k < 3; k++) {
      const float value = matrix3DRealFromDouble(reader.xyz()[k]);
      const TableField& f = reader.field(k);
      const std::string text(line + f.valueBegin, f.valueEnd - f.valueBegin);
      if (isOutOfRange(text, value))
        ranges.check(in->lineCount(), reader.column(k) + 1, text, value);
      xyz->push_back(value);
    }
  }
  ranges.finish();
  if (ok && in->failed()) {
    fail(kExitFailure, "%s: line %ld: cannot read: %s", in->name().c_str(), in->lineCount() + 1,
         in->failure().c_str());
    ok = false;
  }
  closeInput(in);
  return ok;
}

// The whole SVG written to path, or removed again if a write fails.
bool writeFile(const char* path, const std::string& svg) {
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    fail(kExitFailure, "%s: cannot write: %s", printable(path).c_str(), std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
  const int error = errno;
  if (std::fclose(file) != 0 || !written) {
    fail(kExitFailure, "%s: cannot write: %s", printable(path).c_str(),
         std::strerror(written ? errno : error));
    std::remove(path);
    return false;
  }
  return true;
}

}  // namespace

int runDraw(int argc, char** argv) {
  // The options take a value each, before or after the FILEs.
  std::vector<char*> rest;
  const char* pointsPath = nullptr;
  const char* outPath = nullptr;
  matrix3DDrawOptions options;
  matrix3DDrawOptionsInit(&options);
  for (int i = 0; i < argc; i++) {
    if (std::strcmp(argv[i], "--") == 0) {
      rest.insert(rest.end(), argv + i, argv + argc);
      break;
    }
    const bool points = std::strcmp(argv[i], "--points") == 0;
    const bool out = std::strcmp(argv[i], "-o") == 0;
    const bool azimuth = std::strcmp(argv[i], "--azimuth") == 0;
    const bool elevation = std::strcmp(argv[i], "--elevation") == 0;
    if (!points && !out && !azimuth && !elevation) {
      rest.push_back(argv[i]);
      continue;
    }
    if (i + 1 == argc)
      return fail(kExitUsage, "%s needs a value (see 'matrix3d draw --help')", argv[i]);
    const char* value = argv[++i];
    if (points) pointsPath = value;
    if (out) outPath = value;
    if (azimuth || elevation) {
      float degrees;
      if (!parseNumber(value, &degrees))
        return fail(kExitUsage, "%s takes a number of degrees, not '%s'", argv[i - 1],
                    printable(value).c_str());
      (azimuth ? options.azimuthDegrees : options.elevationDegrees) = degrees;
    }
  }
  std::vector<const char*> files;
  if (!operandsOf("draw", static_cast<int>(rest.size()), rest.data(), &files)) return kExitUsage;
  if (files.empty()) return wrongArguments("draw");

  struct Pose {
    Matrix3D m;  // so that a vector can hold it; laid out as the Matrix3D alone
  };
  std::vector<Pose> poses(files.size());
  for (size_t n = 0; n < files.size(); n++)
    if (!loadMatrix(files[n], poses[n].m)) return kExitFailure;
  const Matrix3D* chain = &poses[0].m;
  std::vector<float> xyz;
  if (pointsPath != nullptr && !loadPoints(pointsPath, &xyz)) return kExitFailure;
  options.points = xyz.data();
  options.pointCount = xyz.size() / 3;

  char message[MATRIX3D_MESSAGE_SIZE];
  std::string svg(16384, '\0');
  size_t length = 0;
  if (matrix3DDrawSVGChecked(chain, poses.size(), &options, &svg[0], svg.size(), &length, message,
                             sizeof message) != 0)
    return libraryRefused("draw", message);  // the line names the pose or point
  if (length >= svg.size()) {                // points, or a long chain: again, with room for all
    svg.assign(length + 1, '\0');
    matrix3DDrawSVGChecked(chain, poses.size(), &options, &svg[0], svg.size(), nullptr, nullptr, 0);
  }
  svg.resize(length);
  if (outPath != nullptr) return writeFile(outPath, svg) ? 0 : kExitFailure;
  return writeOut(svg.data(), svg.size()) && flushOut() ? 0 : kExitFailure;
}
