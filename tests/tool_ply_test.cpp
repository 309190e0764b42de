// matrix3d apply on PLY files: ascii and binary of either byte order (on a
// big-endian machine too), x y z as float or double, normals, every other
// byte kept; the header's and the body's faults refused with the line or
// byte, nothing written for a file cut short in its first block and whole
// records only for one cut later.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Matrix3D.h"
#include "pose.h"
#include "streams.h"
#include "tool_run.h"

namespace {

// Checks how the tool maps PLY input by building both sides of the comparison from one generator.
// cloudOf makes points, plyOf writes them as the input file, and mappedBy runs the same points
// through the library so that plyOf, now with `mapped` set, can write the expected output. The
// tool adds a comment line to the header that plyOf does not write, so withoutComment must check
// and remove it before the bytes are compared. The refusal tables pair a faulty input with its
// exact message, and the stream tests add pipes, cut files, library errors and the limit on how
// late the first vertex may come.
enum class Format { kAscii, kAsciiCrLf, kLittle, kBig };

// A cloud as the files of the tests hold it: x y, a custom ushort, z, then
// (optionally) nx ny nz and red green blue; faces after the vertices.
struct Cloud {
  // Three values per vertex, held as double even for float files; cloudOf rounds them to float
  // first in that case, so the narrowing in plyOf and mappedBy loses nothing.
  std::vector<double> xyz;
  // Either empty or three floats per vertex: plyOf and mappedBy index it by the vertex count taken
  // from xyz.
  std::vector<float> normals;  // empty: no normals
  // The length of a face is written as a uchar, so a face can have at most 255 indices.
  std::vector<std::vector<int>> faces;
  // Vertex i starts with i % 5 shorts, so x no longer sits at a fixed offset and records differ in
  // length.
  bool vertexList = false;     // a list property of varying length first
  bool normalDoubles = false;  // nx ny nz as double
};

// Appends the n bytes of a value (at most 8, the size of the buffer) in the byte order asked for.
// The host's own order is probed at run time: the first byte of a uint16_t 1 is 0 on a big-endian
// host. When host and file agree the bytes go out as they lie, otherwise from the last to the
// first: 1.0f asked for as big-endian on a little-endian host lies as 00 00 80 3F and goes out as
// 3F 80 00 00.
void putBytes(std::string* out, const void* value, size_t n, bool big) {
  unsigned char b[8];
  std::memcpy(b, value, n);
  uint16_t probe = 1;
  unsigned char low;
  std::memcpy(&low, &probe, 1);
  const bool hostBig = low == 0;
  for (size_t i = 0; i < n; i++)
    out->push_back(static_cast<char>(b[hostBig == big ? i : n - 1 - i]));
}

// The library's own number text without the spaces around it, because plyOf puts one separator
// after each number itself. The text must hold something other than spaces: with none, substr
// would get npos as its start and throw.
std::string toolText(float x) {
  char text[MATRIX3D_REAL_TEXT_SIZE];
  std::string s(text, matrix3DRealText(text, x, 1));
  return s.substr(s.find_first_not_of(' '), s.find_last_not_of(' ') - s.find_first_not_of(' ') + 1);
}
std::string toolText(double x) {
  char text[MATRIX3D_DOUBLE_TEXT_SIZE];
  std::string s(text, matrix3DDoubleText(text, x));
  return s.substr(s.find_first_not_of(' '), s.find_last_not_of(' ') - s.find_first_not_of(' ') + 1);
}
// 9 significant digits bring a float back exactly and 17 a double, so reading the input text loses
// nothing against the values that mappedBy starts from.
std::string inputText(double x, bool doubles) {
  char text[40];
  std::snprintf(text, sizeof text, doubles ? "%.17g" : "%.9g", x);
  return text;
}

// The file; `mapped` writes the numbers as the tool writes its images.
std::string plyOf(Format format, bool doubles, const Cloud& c, bool mapped = false) {
  const bool ascii = format == Format::kAscii || format == Format::kAsciiCrLf;
  const bool big = format == Format::kBig;
  const std::string end = format == Format::kAsciiCrLf ? "\r\n" : "\n";
  // Indexed by the value of Format, so the order here must follow the enum; both ascii kinds share
  // one name and differ in their line ends.
  const char* formats[] = {"ascii", "ascii", "binary_little_endian", "binary_big_endian"};
  const size_t n = c.xyz.size() / 3;
  const bool normals = !c.normals.empty();
  const char* type = doubles ? "double" : "float";
  std::string s = "ply" + end + "format " + formats[static_cast<int>(format)] + " 1.0" + end +
                  "comment made by the test" + end + "obj_info scanner 7" + end +
                  "element vertex " + std::to_string(n) + end;
  // Goes before x on purpose: the header must list properties in the order in which the loop below
  // writes them.
  if (c.vertexList) s += "property list uchar short extra" + end;
  // The ushort between y and z keeps the coordinates from being adjacent, so a reader that took x
  // y z as one run of three numbers would fail the comparison.
  s += std::string("property ") + type + " x" + end + "property " + type + " y" + end +
       "property ushort label" + end + "property " + type + " z" + end;
  // Chosen apart from the type of x y z, so a file can hold float coordinates with double normals,
  // or the reverse.
  const std::string normalType = c.normalDoubles ? "double" : "float";
  for (const char* name : {"nx", "ny", "nz"})
    if (normals) s += "property " + normalType + " " + name + end;
  s += "property uchar red" + end + "property uchar green" + end + "property uchar blue" + end +
       "element face " + std::to_string(c.faces.size()) + end +
       "property list uchar int vertex_indices" + end + "end_header" + end;
  // Binary output ignores `mapped`, as the bytes of a value have one form; in ascii it decides
  // between the input's digits and the tool's. Each ascii number leaves a space behind it, which
  // lineEnd relies on.
  auto number = [&](double v, bool isDouble) {
    if (!ascii) {
      if (isDouble) return putBytes(&s, &v, 8, big);
      const float f = static_cast<float>(v);
      return putBytes(&s, &f, 4, big);
    }
    if (mapped)
      s += isDouble ? toolText(v) : toolText(static_cast<float>(v));
    else
      s += inputText(v, isDouble);
    s += ' ';
  };
  // Integers have the same text in input and expected output, since the tool must keep them as
  // they are. For binary the value is first converted to a variable of exactly the width written:
  // taking the first byte of an int32_t instead would give the high byte on a big-endian host.
  auto integer = [&](long v, size_t size) {
    if (ascii) {
      s += std::to_string(v) + ' ';
      return;
    }
    const int32_t i = static_cast<int32_t>(v);
    const uint16_t u = static_cast<uint16_t>(v);
    const unsigned char b = static_cast<unsigned char>(v);
    putBytes(&s,
             size == 4   ? static_cast<const void*>(&i)
             : size == 2 ? static_cast<const void*>(&u)
                         : static_cast<const void*>(&b),
             size, big);
  };
  // Turns the space after the last number into the line end, so no line ends in a space. With CR
  // LF the space becomes the CR and the LF is appended. It needs at least one number on the line
  // before it; binary records have no line end.
  auto lineEnd = [&]() {
    if (ascii) s.back() = end[0], s += end.substr(1);
  };
  for (size_t i = 0; i < n; i++) {
    if (c.vertexList) {
      // The count runs 0, 1, 2, 3, 4 and starts over, so empty lists occur as well, the first
      // vertex having one. The entries stay below 3000 and fit a short.
      integer(static_cast<long>(i % 5), 1);
      for (size_t k = 0; k < i % 5; k++) integer(static_cast<long>(i * 7 + k) % 3000, 2);
    }
    number(c.xyz[3 * i], doubles);
    number(c.xyz[3 * i + 1], doubles);
    // Wraps to stay within a ushort: vertex 2115 gives 65565, which is written as 29.
    integer(static_cast<long>(i * 31 % 65536), 2);
    number(c.xyz[3 * i + 2], doubles);
    // `normals` is tested before the vector is indexed, since it is empty in a cloud without them.
    for (int k = 0; normals && k < 3; k++) number(c.normals[3 * i + k], c.normalDoubles);
    for (int k = 0; k < 3; k++) integer(static_cast<long>((i * 3 + k) % 256), 1);
    lineEnd();
  }
  for (const std::vector<int>& f : c.faces) {
    integer(static_cast<long>(f.size()), 1);
    for (int v : f) integer(v, 4);
    lineEnd();
  }
  return s;
}

// A sheared, scaled transform (normals through the inverse transpose) and
// the rigid pose (normals as directions).
const char kSheared[] = "2 0.5 0\n0 1.5 0\n0.25 0 3\n4400000 -7 12.5\n";

// The expected side parses the same text that the tests put into the tool's matrix file, so both
// start from the same numbers.
void readMatrix(const char* text, Matrix3D m) {
  FILE* f = streamWith(text);
  matrix3DFileRead(f, m);
  std::fclose(f);
}

// The cloud mapped as the library maps it: floats by matrix3DMultiplyPoints,
// doubles from the origin of the first point, normals as normals.
Cloud mappedBy(const char* matrix, const Cloud& c, bool doubles) {
  Matrix3D m;
  readMatrix(matrix, m);
  // The copy carries over the faces and the two flags, and gives xyz and normals the sizes that
  // the mapping calls below write into.
  Cloud out = c;
  const size_t n = c.xyz.size() / 3;
  // The origin comes from the first point alone, hence the count of 1, although all n points are
  // then mapped from it. The float branch maps in place in a narrowed copy and widens the result
  // again.
  if (doubles) {
    double origin[3];
    matrix3DPointsOrigin(c.xyz.data(), 1, origin);
    matrix3DMultiplyPointsFromOrigin(m, origin, c.xyz.data(), out.xyz.data(), n);
  } else {
    std::vector<float> f(c.xyz.begin(), c.xyz.end());
    matrix3DMultiplyPoints(m, f.data(), f.data(), n);
    out.xyz.assign(f.begin(), f.end());
  }
  // Normals are mapped as floats whatever the type of x y z; with normalDoubles plyOf just writes
  // the float results as doubles.
  if (!c.normals.empty()) matrix3DMultiplyNormals(m, c.normals.data(), out.normals.data(), n);
  return out;
}

// Builds n vertices from formulas, without random numbers, so input and expected output come out
// the same on each run. For n = 50 there are 24 faces, starting at vertices 0, 2, ... 46.
Cloud cloudOf(size_t n, bool doubles) {
  Cloud c;
  for (size_t i = 0; i < n; i++) {
    const double t = static_cast<double>(i);
    // Georeferenced doubles (UTM-like, centimetres) or floats near zero.
    const double p[3] = {doubles ? 500000.25 + 0.37 * t : 0.125 * t - 3,
                         doubles ? 4.4e6 + 0.01 * t : -0.5,
                         doubles ? 120.06 - 0.001 * t : 1e-3 * t};
    // Rounding here, before anything is written, makes the file and the library see the same
    // float: 1e-3 * t, for one, is seldom exact in float.
    for (double v : p) c.xyz.push_back(doubles ? v : static_cast<double>(static_cast<float>(v)));
    // The normals are deliberately of differing lengths: vertex 0 has (1, 0, 0.5), and the first
    // two components shrink as i % 7 grows.
    const float len = std::sqrt(1.0f + static_cast<float>(i % 7));
    c.normals.push_back(1 / len);
    c.normals.push_back(static_cast<float>(i % 7) / 7 / len);
    c.normals.push_back(0.5f);
  }
  // Index 4 is y of the second point. The first point has to stay finite, because the origin is
  // taken from it.
  if (doubles && n > 1) c.xyz[4] = std::nan("");  // mapped as the float path maps it
  // Written as i + 2 < n because n - 2 would wrap round for a cloud of fewer than two points.
  for (size_t i = 0; i + 2 < n; i += 2)
    c.faces.push_back({static_cast<int>(i), static_cast<int>(i + 1), static_cast<int>(i + 2)});
  return c;
}

// The output with its one added comment line taken out, the line's numbers
// checked to be the transform's (and the origin's) without loss.
::testing::AssertionResult withoutComment(std::string* out, const char* matrix,
                                          const double* origin) {
  const std::string tag = "comment matrix3d apply: ";
  const size_t at = out->find(tag);
  const size_t header = out->find("end_header");
  // The tag has to stand in the header: the same bytes found after end_header do not count as the
  // comment.
  if (at == std::string::npos || at > header)
    return ::testing::AssertionFailure() << "no comment line";
  if (out->find(tag, at + 1) < header) return ::testing::AssertionFailure() << "two comment lines";
  // The erase takes the line with its LF, and its CR if there is one, so what remains can be
  // compared byte for byte with plyOf's file. The copy in `line` still holds that CR, which is
  // skipped at the end.
  const size_t eol = out->find('\n', at);
  const std::string line = out->substr(at + tag.size(), eol - at - tag.size());
  out->erase(at, eol + 1 - at);
  Matrix3D m;
  readMatrix(matrix, m);
  const char* p = line.c_str();
  char* end;
  // The first nine numbers run with the first index of m fastest: i = 1 is m[1][0] and i = 5 is
  // m[2][1]. Numbers 9 to 11 are m[3][0] to m[3][2].
  for (int i = 0; i < 12; i++) {
    // Comparing bits rather than values also tells -0 from 0. If strtod finds no number it leaves
    // end at p, which counts as a failure.
    const float v = static_cast<float>(std::strtod(p, &end));
    const float want = i < 9 ? m[i % 3][i / 3] : m[3][i - 9];
    if (end == p || std::memcmp(&v, &want, 4) != 0)
      return ::testing::AssertionFailure() << "number " << i << " of '" << line << "'";
    p = end;
  }
  // Doubles are compared exactly, so the origin must be written with enough digits to read back
  // the same. With a null origin this part is skipped, and an origin on the line is then caught
  // below as surplus text.
  if (origin != nullptr) {
    if (std::strncmp(p, " origin:", 8) != 0) return ::testing::AssertionFailure() << "no origin";
    p += 8;
    for (int k = 0; k < 3; k++, p = end)
      if (std::strtod(p, &end) != origin[k]) return ::testing::AssertionFailure() << "origin " << k;
  }
  while (*p == ' ' || *p == '\r') p++;
  if (*p != '\0') return ::testing::AssertionFailure() << "more on the line: '" << p << "'";
  return ::testing::AssertionSuccess();
}

struct FormatCase {
  Format format;
  bool doubles;
  const char* matrix;
};

// GoogleTest calls this to describe the parameter of a case. The matrix is told by its address,
// not its text, so a case must pass kPose itself to be shown as rigid; the format names follow the
// order of the enum.
void PrintTo(const FormatCase& f, std::ostream* os) {
  const char* formats[] = {"ascii", "ascii CR LF", "little-endian", "big-endian"};
  *os << formats[static_cast<int>(f.format)] << (f.doubles ? ", double" : ", float")
      << (f.matrix == kPose ? ", rigid" : ", sheared");
}

class ToolPly : public ::testing::TestWithParam<FormatCase> {};

// Each format and type: the output is the file the library's images make,
// byte for byte, the comment line aside.
TEST_P(ToolPly, ApplyMapsVerticesAndKeepsEveryOtherByte) {
  const FormatCase& f = GetParam();
  const std::string pose = temporaryFileWith("ply_matrix", f.matrix);
  // The first pass has records of one length and float normals, the second has varying lists in
  // front and double normals, so x y z and the normals differ in type in half of the passes.
  for (bool vertexList : {false, true}) {
    Cloud c = cloudOf(50, f.doubles);
    c.vertexList = c.normalDoubles = vertexList;
    const ToolRun run = runTool({"apply", pose}, plyOf(f.format, f.doubles, c));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string out = run.out;
    double origin[3];
    matrix3DPointsOrigin(c.xyz.data(), 1, origin);
    // For float files the null origin makes the check demand that no origin is recorded.
    ASSERT_TRUE(withoutComment(&out, f.matrix, f.doubles ? origin : nullptr));
    EXPECT_EQ(out, plyOf(f.format, f.doubles, mappedBy(f.matrix, c, f.doubles), true));
  }
}

// Ascii with LF and both binary orders run with float and with double, and the two types get
// different matrices; CR LF runs once.
INSTANTIATE_TEST_SUITE_P(Formats, ToolPly,
                         ::testing::Values(FormatCase{Format::kAscii, false, kPose},
                                           FormatCase{Format::kAscii, true, kSheared},
                                           FormatCase{Format::kAsciiCrLf, false, kSheared},
                                           FormatCase{Format::kLittle, false, kSheared},
                                           FormatCase{Format::kLittle, true, kPose},
                                           FormatCase{Format::kBig, false, kPose},
                                           FormatCase{Format::kBig, true, kSheared}));

// Many blocks through a pipe (reads that end inside records): the same
// bytes as the library's images make; --origin given: that origin.
TEST(ToolPlyStreams, LargeFilesThroughAPipeMapAsSmallOnes) {
  const std::string matrix = temporaryFileWith("ply_sheared", kSheared);
  for (Format format : {Format::kBig, Format::kAscii}) {
    // The big-endian cloud is double with lists, the ascii one float without, so reads can end
    // inside records of varying length as well as inside lines.
    Cloud c = cloudOf(120000, format == Format::kBig);
    c.vertexList = format == Format::kBig;
    const bool doubles = format == Format::kBig;
    const ToolRun run = runThroughPipe(MATRIX3D_TOOL, {"apply", matrix}, plyOf(format, doubles, c));
    ASSERT_EQ(run.status, 0) << run.err;
    std::string out = run.out;
    double origin[3];
    matrix3DPointsOrigin(c.xyz.data(), 1, origin);
    ASSERT_TRUE(withoutComment(&out, kSheared, doubles ? origin : nullptr));
    // Compared inside EXPECT_TRUE so that a mismatch does not print files of several megabytes.
    EXPECT_TRUE(out == plyOf(format, doubles, mappedBy(kSheared, c, doubles), true));
  }
}

// A body cut short after its first block: what went out is the header and
// whole records, the file's own up to there; a cut in the first block (the
// refusal table) leaves nothing.
TEST(ToolPlyStreams, ACutBodyLeavesWholeRecordsOnly) {
  const std::string matrix = temporaryFileWith("ply_pose", kPose);
  Cloud c = cloudOf(200000, false);
  const std::string file = plyOf(Format::kLittle, false, c);
  // 11 is the length of "end_header" and its LF, so this is the offset of the first body byte.
  const size_t header = file.find("end_header\n") + 11;
  // x and y, the ushort, z, three float normals and three colour bytes: 29 bytes. The sum holds
  // because the cloud has no vertex lists, and it must follow the layout that plyOf writes.
  const size_t record = 4 + 4 + 2 + 4 + 12 + 3;
  // Leaves 150000 whole records and 7 bytes of the next. The message therefore names record
  // 150001, and as its byte the start of that record, cut - 7.
  const size_t cut = header + 150000 * record + 7;
  const ToolRun run = runThroughPipe(MATRIX3D_TOOL, {"apply", matrix}, file.substr(0, cut));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "matrix3d: standard input: byte " + std::to_string(cut - 7) +
                         ": the input ends in element vertex, record 150001 of 200000: the file "
                         "is cut short, or its header counts more records than it holds\n");
  std::string out = run.out;
  ASSERT_TRUE(withoutComment(&out, kPose, nullptr));
  const std::string full = plyOf(Format::kLittle, false, mappedBy(kPose, c, false), true);
  // Some body must have gone out; this also keeps the subtraction below from wrapping. `header`
  // measures the input, but fits the output too once the comment line is gone.
  ASSERT_GT(out.size(), header);
  EXPECT_EQ((out.size() - header) % record, 0u);
  // The output need only be a prefix of the full result, so the test does not fix how many of the
  // 150000 records were written before the end was met.
  EXPECT_TRUE(full.compare(0, out.size(), out) == 0);
}

// One input that must be refused. `err` leaves out the common prefix and the final line feed,
// which the test adds; `name` is there for PrintTo to show.
struct PlyFailure {
  const char* name;
  std::string input;
  std::string err;  // after "matrix3d: standard input: "
};
void PrintTo(const PlyFailure& f, std::ostream* os) { *os << f.name; }

const std::string kStart = "ply\nformat binary_little_endian 1.0\n";
const std::string kXyz = "property float x\nproperty float y\nproperty float z\n";
// Body bytes for kStart's little-endian format, whatever the host's order.
std::string littleFloats(std::initializer_list<float> values) {
  std::string s;
  for (float v : values) putBytes(&s, &v, 4, false);
  return s;
}

class ToolPlyRefusal : public ::testing::TestWithParam<PlyFailure> {};

TEST_P(ToolPlyRefusal, RefusesNamingTheFaultAndWritesNothing) {
  const std::string pose = temporaryFileWith("ply_refusal_pose", kPose);
  const PlyFailure& f = GetParam();
  EXPECT_TRUE(failedWith(runTool({"apply", pose}, f.input), 1,
                         "matrix3d: standard input: " + f.err + "\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ToolPlyRefusal,
    ::testing::Values(
        PlyFailure{"NoEndHeader", kStart + "element vertex 1\n" + kXyz,
                   "the input ends in the header, after line 6, with no end_header"},
        PlyFailure{"LongLine", kStart + "comment " + std::string(20000, 'a') + "\n",
                   "header line 3: longer than 16384 bytes"},
        PlyFailure{"HeaderOfMoreThan1MiB",
                   [] {
                     std::string s = kStart;
                     for (int i = 0; i < 100; i++) s += "comment " + std::string(16000, 'c') + "\n";
                     return s;
                   }(),
                   "header line 68: the header is longer than 1 MiB, with no end_header"},
        PlyFailure{"PropertyNameOf64KiB",
                   kStart + "element vertex 1\nproperty float " + std::string(65536, 'n') +
                       "\nend_header\n",
                   "header line 4: longer than 16384 bytes"},
        PlyFailure{"LongName",
                   kStart + "element vertex 1\nproperty float " + std::string(300, 'n') + "\n",
                   "header line 4: a property name of 300 bytes (at most 255)"},
        PlyFailure{
            "UnknownType", kStart + "element vertex 1\nproperty float16 x\n",
            "header line 4: property type 'float16' is not a PLY type (char, uchar, short, "
            "ushort, int, uint, float, double, or int8, uint8, int16, uint16, int32, uint32, "
            "float32, float64)"},
        PlyFailure{"FloatListCount", kStart + "element face 1\nproperty list float int v\n",
                   "header line 4: list count type 'float' is not an integer type"},
        PlyFailure{"NoZ",
                   kStart + "element vertex 1\nproperty float x\nproperty float y\nend_header\n",
                   "header line 6: element vertex (line 3) has no property z"},
        PlyFailure{
            "IntegerX",
            kStart +
                "element vertex 1\nproperty int x\nproperty int y\nproperty int z\nend_header\n",
            "header line 7: vertex property x is int: the tool maps float or double "
            "coordinates and normals"},
        PlyFailure{"MixedNormalTypes",
                   kStart + "element vertex 1\n" + kXyz +
                       "property float nx\nproperty double ny\nproperty float nz\nend_header\n",
                   "header line 10: vertex properties nx, ny and nz are not of one type"},
        PlyFailure{"MixedTypes",
                   kStart + "element vertex 1\nproperty float x\nproperty double y\nproperty float "
                            "z\nend_header\n",
                   "header line 7: vertex properties x, y and z are not of one type"},
        PlyFailure{"NoVertex", kStart + "element face 0\nproperty list uchar int v\nend_header\n",
                   "header line 5: no element vertex, so no points to map"},
        PlyFailure{"Format", "ply\nformat binary 1.0\n",
                   "header line 2: format 'binary' is not ascii, binary_little_endian or "
                   "binary_big_endian"},
        PlyFailure{"Version", "ply\nformat ascii 2.0\n", "header line 2: version '2.0', not 1.0"},
        PlyFailure{"PropertyFirst", kStart + kXyz, "header line 3: a property before any element"},
        PlyFailure{"NegativeCount", kStart + "element vertex -1\n",
                   "header line 3: element 'vertex' has count '-1', not a whole number below 2^63"},
        PlyFailure{"SecondProperty", kStart + "element vertex 1\n" + kXyz + "property float x\n",
                   "header line 7: a second property 'x' in element 'vertex'"},
        PlyFailure{"Nul", kStart + std::string("comment a\0b\n", 12),
                   "header line 3: a NUL byte, not text"},
        PlyFailure{"Misspelt", kStart + "elemnt vertex 1\n",
                   "header line 3: 'elemnt vertex 1' is not a PLY header line (comment, obj_info, "
                   "element, property or end_header)"}));

INSTANTIATE_TEST_SUITE_P(
    Bodies, ToolPlyRefusal,
    ::testing::Values(
        PlyFailure{"CountAboveTheBody",
                   kStart + "element vertex 3\n" + kXyz + "end_header\n" +
                       littleFloats({1, 2, 3, 4, 5, 6, 7}),
                   "byte 139: the input ends in element vertex, record 3 of 3: the file is cut "
                   "short, or its header counts more records than it holds"},
        PlyFailure{
            "CountBelowTheBody",
            kStart + "element vertex 1\n" + kXyz + "end_header\n" + littleFloats({1, 2, 3, 4}),
            "byte 127: more bytes after the last record of the last element"},
        PlyFailure{"ListLengthOverflows",
                   kStart + "element vertex 1\n" + kXyz +
                       "element face 1\nproperty list uint int v\nend_header\n" +
                       littleFloats({1, 2, 3}) + std::string(4, '\xff'),
                   "byte 167: element face, record 1: list v of 4294967295 entries (17179869180 "
                   "bytes) makes a record longer than 1 MiB"},
        PlyFailure{"NegativeListLength",
                   kStart + "element vertex 1\n" + kXyz +
                       "element face 1\nproperty list char int v\nend_header\n" +
                       littleFloats({1, 2, 3}) + "\xff",
                   "byte 167: element face, record 1: list v has a negative length"},
        PlyFailure{"AsciiNotANumber",
                   "ply\nformat ascii 1.0\nelement vertex 1\n" + kXyz + "end_header\n1 two 3\n",
                   "line 8: element vertex, record 1: property y is 'two', not a number"},
        PlyFailure{"AsciiNul",
                   "ply\nformat ascii 1.0\nelement vertex 1\n" + kXyz + "end_header\n1 " +
                       std::string("2\0", 2) + "5 3\n",
                   "line 8: element vertex, record 1: a NUL byte, not text"},
        PlyFailure{"AsciiTooFew",
                   "ply\nformat ascii 1.0\nelement vertex 1\n" + kXyz + "end_header\n1 2\n",
                   "line 8: element vertex, record 1: 2 numbers, fewer than its properties take "
                   "(property z is missing)"},
        PlyFailure{
            "AsciiTooMany",
            "ply\nformat ascii 1.0\nelement vertex 1\n" + kXyz + "end_header\n1 2 3 4\n",
            "line 8: element vertex, record 1: more numbers than its properties take ('4' is "
            "one too many)"},
        PlyFailure{"AsciiListTooLong",
                   "ply\nformat ascii 1.0\nelement vertex 0\n" + kXyz +
                       "element face 1\nproperty list uchar int v\nend_header\n300 1 2\n",
                   "line 10: element face, record 1: list v has length '300', not a whole number a "
                   "uchar holds"},
        PlyFailure{
            "AsciiCut", "ply\nformat ascii 1.0\nelement vertex 2\n" + kXyz + "end_header\n1 2 3\n",
            "line 9: the input ends in element vertex, record 2 of 2: the file is cut short, "
            "or its header counts more records than it holds"},
        PlyFailure{"AsciiAfterTheEnd",
                   "ply\nformat ascii 1.0\nelement vertex 1\n" + kXyz + "end_header\n1 2 3\n\n4\n",
                   "line 10: more after the last record of the last element"}));

// The library's refusals, with its line: a double point too far from the
// file's origin for a float offset (the record named), normals through a
// singular block (the transform's fault).
TEST(ToolPlyStreams, LibraryRefusalsNameTheRecord) {
  const std::string pose = temporaryFileWith("ply_far_pose", kPose);
  Matrix3D m;
  readMatrix(kPose, m);
  const double far[6] = {1, 2, 3, 1e300, 2, 3};
  double origin[3] = {1, 2, 3}, images[6];
  char message[MATRIX3D_MESSAGE_SIZE];
  // The library is asked first and its message reused below, so the test follows changes in its
  // wording. Only the second point is passed, with the first point's coordinates as origin, and
  // 1e300 - 1 is far beyond a float.
  ASSERT_NE(matrix3DMultiplyPointsFromOriginChecked(m, origin, far + 3, images, 1, message,
                                                    sizeof message),
            0);
  const std::string doubles =
      "ply\nformat ascii 1.0\nelement vertex 2\nproperty double x\n"
      "property double y\nproperty double z\nend_header\n1 2 3\n1e300 2 3\n";
  EXPECT_TRUE(failedWith(
      runTool({"apply", pose}, doubles), 1,
      "matrix3d: standard input: element vertex, record 2: " + std::string(message) + "\n"));

  // The zero third row leaves the block without an inverse, which normals need. The expected
  // message names the element but no record, as no single vertex is to blame.
  const char singular[] = "1 0 0\n0 1 0\n0 0 0\n0 0 0\n";
  const std::string flat = temporaryFileWith("ply_singular", singular);
  readMatrix(singular, m);
  const float normal[3] = {0, 0, 1};
  float image[3];
  ASSERT_NE(matrix3DMultiplyNormalsChecked(m, normal, image, 1, message, sizeof message), 0);
  const std::string normals = "ply\nformat ascii 1.0\nelement vertex 1\n" + kXyz +
                              "property float nx\nproperty float ny\nproperty float nz\n"
                              "end_header\n1 2 3 0 0 1\n";
  EXPECT_TRUE(failedWith(
      runTool({"apply", flat}, normals), 1,
      "matrix3d: standard input: element vertex: normals: " + std::string(message) + "\n"));
}

// Ascii numbers that a float x y z cannot hold are read as inf or 0 and
// warned about as in text points; a double holds them.
TEST(ToolPlyStreams, AsciiNumbersAFloatCannotHoldAreWarnedAbout) {
  const std::string pose = temporaryFileWith("ply_range_pose", kPose);
  // 1e39 is above the largest float, about 3.4e38, but well within a double. The run still
  // succeeds: the value costs a warning, not a refusal.
  const std::string body = "end_header\n1 1e39 3\n";
  const ToolRun floats =
      runTool({"apply", pose}, "ply\nformat ascii 1.0\nelement vertex 1\n" + kXyz + body);
  EXPECT_EQ(floats.status, 0);
  EXPECT_EQ(floats.err,
            "matrix3d: warning: standard input: line 8, field 2: '1e39' is beyond the float "
            "range: read as inf\n");
  std::string xyzDouble = kXyz;
  // Ends after the three replacements because "double" does not itself contain "float".
  for (size_t at; (at = xyzDouble.find("float")) != std::string::npos;)
    xyzDouble.replace(at, 5, "double");
  const ToolRun doubles =
      runTool({"apply", pose}, "ply\nformat ascii 1.0\nelement vertex 1\n" + xyzDouble + body);
  EXPECT_EQ(doubles.status, 0);
  EXPECT_EQ(doubles.err, "");
}

TEST(ToolPlyStreams, OutputF32IsRefusedForAPlyFile) {
  const std::string pose = temporaryFileWith("ply_f32_pose", kPose);
  // The points are well formed, so the option alone causes the refusal.
  EXPECT_TRUE(failedWith(
      runTool({"apply", "--output", "f32", pose},
              "ply\nformat ascii 1.0\nelement vertex 1\n" + kXyz + "end_header\n1 2 3\n"),
      1,
      "matrix3d: standard input: a PLY file is written as PLY: --output f32 takes text points\n"));
}

}  // namespace

// Double x y z, no --origin: the comment records the first vertex's origin
// however far into the body it comes, up to 1 MiB of elements before it
// (whatever the reads); past that the file is refused, naming --origin,
// and with --origin it maps.
TEST(ToolPlyStreams, OriginIsRecordedWhenOtherElementsComeFirst) {
  const std::string matrix = temporaryFileWith("ply_pad_sheared", kSheared);
  const Cloud c = cloudOf(3000, true);
  // The last size accepted: padding of exactly 1048576 bytes must still map, and the next size
  // that both formats can make must not.
  const size_t limit = size_t{1} << 20;
  for (Format format : {Format::kLittle, Format::kAscii}) {
    const bool ascii = format == Format::kAscii;
    // An element of `bytes` bytes of body before the vertices.
    auto padded = [&](std::string s, size_t bytes) {
      // An ascii record is "7" and a line feed, two bytes, so `bytes` has to be even to be met
      // exactly; a binary record is one byte.
      const size_t records = ascii ? bytes / 2 : bytes;
      // The body holds elements in the order of the header, so declaring the padding before the
      // vertices goes with putting its data at the very start of the body.
      s.insert(s.find("element vertex"),
               "element pad " + std::to_string(records) + "\nproperty uchar v\n");
      // Looked up after the header has grown, since the insertion above moves the start of the
      // body.
      const size_t body = s.find("end_header\n") + 11;
      std::string pad;
      for (size_t i = 0; i < records; i++) pad += ascii ? "7\n" : std::string(1, '\7');
      return s.insert(body, pad);
    };
    // The expected file gets the same padding, so the tool must pass that element through
    // unchanged.
    const std::string want = padded(plyOf(format, true, mappedBy(kSheared, c, true), true), limit);
    double origin[3];
    matrix3DPointsOrigin(c.xyz.data(), 1, origin);
    const ToolRun run =
        runThroughPipe(MATRIX3D_TOOL, {"apply", matrix}, padded(plyOf(format, true, c), limit));
    ASSERT_EQ(run.status, 0) << run.err;
    std::string out = run.out;
    ASSERT_TRUE(withoutComment(&out, kSheared, origin));
    EXPECT_TRUE(out == want);

    // Two bytes more, not one, as that is the smallest step in ascii: a single further record.
    const std::string late = padded(plyOf(format, true, c), limit + 2);
    const std::string tooLate =
        "matrix3d: standard input: element vertex starts more than 1 MiB into the body: its "
        "first vertex, the origin of double x y z, comes too late to be recorded in the "
        "header; give --origin X Y Z\n";
    EXPECT_TRUE(failedWith(runThroughPipe(MATRIX3D_TOOL, {"apply", matrix}, late), 1, tooLate));
    // Cut in the element before the vertices, past 1 MiB: the same refusal
    // read whole or through a pipe.
    const std::string cut = late.substr(0, late.find("end_header") + 11 + limit + 1000);
    EXPECT_TRUE(failedWith(runTool({"apply", matrix}, cut), 1, tooLate));
    EXPECT_TRUE(failedWith(runThroughPipe(MATRIX3D_TOOL, {"apply", matrix}, cut), 1, tooLate));
    // The origin given is the one the check below expects for the first vertex, (500000.25,
    // 4400000, 120.06), so the same `origin` serves here too.
    const ToolRun given = runThroughPipe(
        MATRIX3D_TOOL, {"apply", "--origin", "500000", "4400000", "120", matrix}, late);
    ASSERT_EQ(given.status, 0) << given.err;
    out = given.out;
    ASSERT_TRUE(withoutComment(&out, kSheared, origin));
  }
}
