// matrix3d apply on point tables as other tools write them: the separator
// found from the data, a header kept, x y z and normals found by name or
// given, every other byte kept in place; coordinates a float cannot hold
// mapped as doubles from a local origin.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Matrix3D.h"
#include "Matrix3DArrays.h"
#include "cases.h"
#include "pose.h"
#include "streams.h"
#include "tool_run.h"

namespace {

// kPose maps (x, y, z) to (2 - y, x, z + 1); a normal (x, y, z) to (-y, x, z).
struct Table {
  const char* name;
  std::vector<std::string> options;
  std::string in, out;
};
void PrintTo(const Table& c, std::ostream* os) { *os << c.name; }

class ToolTables : public ::testing::TestWithParam<Table> {};

TEST_P(ToolTables, KeepTheirShape) {
  const Table& c = GetParam();
  std::vector<std::string> args = {"apply"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.push_back(temporaryFileWith("pose", kPose));
  const ToolRun run = runTool(args, c.in);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ToolTables,
    ::testing::Values(
        Table{"extra_column",
              {},
              "x,y,z,intensity\n1,2,3,17\n",
              "x,y,z,intensity\n0.000000,1.000000,4.000000,17\n"},
        Table{"pdal_quoted_header",
              {},
              "\"X\",\"Y\",\"Z\",\"Red\"\n1,2,3,255\n",
              "\"X\",\"Y\",\"Z\",\"Red\"\n0.000000,1.000000,4.000000,255\n"},
        Table{"cloudcompare_header",
              {},
              "//X,Y,Z,R,G,B\n1.5, 2 ,3,0,128,255\n",
              "//X,Y,Z,R,G,B\n0.000000, 1.500000 ,4.000000,0,128,255\n"},
        Table{
            "semicolons_crlf", {}, "x;y;z\r\n1;2;3\r\n", "x;y;z\r\n0.000000;1.000000;4.000000\r\n"},
        Table{"columns_by_name",
              {},
              "id\tlabel\tz\tY\tX\n7\ta,b\t3\t2\t1\n",
              "id\tlabel\tz\tY\tX\n7\ta,b\t4.000000\t1.000000\t0.000000\n"},
        Table{"quoted_numbers",
              {},
              "\"1\",\"2\",\" 3 \",\"q\"\"uote\"\n",
              "\"0.000000\",\"1.000000\",\"4.000000\",\"q\"\"uote\"\n"},
        Table{"pandas_index", {}, ",x,y,z\n0,1,2,3\n", ",x,y,z\n0,0.000000,1.000000,4.000000\n"},
        Table{"columns_given",
              {"--xyz", "2,3,4"},
              "a 1  2 3 b\n",
              "a 0.000000  1.000000 4.000000 b\n"},
        Table{"columns_given_out_of_order",
              {"--xyz", "3,1,2"},
              "2,3,1\n",
              "1.000000,4.000000,0.000000\n"},
        Table{"normals_by_name",
              {},
              "x y z nx ny nz\n1 2 3 1 0 0\n",
              "x y z nx ny nz\n0.000000 1.000000 4.000000 0.000000 1.000000 0.000000\n"},
        Table{"normals_long_names",
              {},
              "X,Y,Z,Normal_X,Normal_Y,Normal_Z\n1,2,3,0,1,0\n",
              "X,Y,Z,Normal_X,Normal_Y,Normal_Z\n0.000000,1.000000,4.000000,-1.000000,0.000000,0."
              "000000\n"},
        Table{"normals_given",
              {"--normals", "5,6,7"},
              "1 2 3 q 1 0 0\n",
              "0.000000 1.000000 4.000000 q 0.000000 1.000000 0.000000\n"},
        // (An empty line first: a block's text empty, for the sanitizers.)
        Table{"empty_first_line", {}, "\n1 2 3\n", "\n0.000000 1.000000 4.000000\n"},
        Table{"last_line_without_newline",
              {},
              "1,2,3\n# c\n1,2,3",
              "0.000000,1.000000,4.000000\n# c\n0.000000,1.000000,4.000000"},
        // --fixed: today's columns, the images alone (x y z, then a normal).
        Table{"fixed_drops_other_columns",
              {"--fixed"},
              "x,y,z,i\n1,2,3,17\n",
              "       0.000000        1.000000        4.000000 \n"},
        Table{"fixed_normals",
              {"--fixed", "--normals", "4,5,6"},
              "1 2 3 1 0 0\n",
              "       0.000000        1.000000        4.000000        0.000000        1.000000 "
              "       0.000000 \n"}),
    ByCaseName());

class ToolFailsTable : public ::testing::TestWithParam<ToolFailure> {};

TEST_P(ToolFailsTable, WithOneLine) {
  const ToolFailure& f = GetParam();
  EXPECT_TRUE(failedAs(runTool(f.args, f.input), f));
}

// What a table cannot be: one line on standard error naming the field and
// the separator, nothing on standard output (the first line fails).
INSTANTIATE_TEST_SUITE_P(
    Refused, ToolFailsTable,
    ::testing::Values(
        ToolFailure{
            "header_without_z",
            {"apply", "-"},
            std::string(kPose) + "\nx,y,q\n1,2,3\n",
            1,
            "matrix3d: standard input: line 5: the header (','-separated) names some of the x y z "
            "columns, but no z (give the columns with --xyz)\n"},
        ToolFailure{"header_names_twice",
                    {"apply", "-"},
                    std::string(kPose) + "\nx,y,z,X\n",
                    1,
                    "matrix3d: standard input: line 5: the header (','-separated) names x twice "
                    "(columns 1 and 4)\n"},
        ToolFailure{"column_beyond_the_line",
                    {"apply", "--xyz", "2,3,9", "-"},
                    std::string(kPose) + "\n1 2 3 4 5\n",
                    1,
                    "matrix3d: standard input: line 5 has 5 fields (blank-separated), and --xyz "
                    "names column 9\n"},
        ToolFailure{"two_columns",
                    {"apply", "-"},
                    std::string(kPose) + "\n1\t2\n",
                    1,
                    "matrix3d: standard input: line 5 has 2 fields (tab-separated): a point line "
                    "holds three numbers \"x y z\" (other columns may follow)\n"},
        ToolFailure{
            "columns_not_numbers",
            {"apply", "--xyz", "1,2"},
            "",
            2,
            "matrix3d: --xyz takes three column numbers from 1, such as 2,3,4, not '1,2'\n"},
        ToolFailure{"column_zero",
                    {"apply", "--normals", "0,1,2"},
                    "",
                    2,
                    "matrix3d: --normals takes three column numbers from 1, such as 2,3,4, not "
                    "'0,1,2'\n"},
        ToolFailure{"column_twice",
                    {"apply", "--xyz", "1,2,1"},
                    "",
                    2,
                    "matrix3d: --xyz names column 1 twice\n"},
        ToolFailure{"columns_shared",
                    {"apply", "--xyz", "1,2,3", "--normals", "3,4,5"},
                    "",
                    2,
                    "matrix3d: --xyz and --normals both name column 3\n"},
        ToolFailure{
            "origin_not_finite",
            {"apply", "--origin", "0", "inf", "0", "-"},
            kPose,
            1,
            "matrix3d: --origin: Origin is not finite in matrix3DMultiplyPointsFromOrigin\n"},
        ToolFailure{
            "origin_missing",
            {"apply", "--origin", "1", "2"},
            "",
            2,
            "matrix3d: --origin needs three numbers X Y Z (see 'matrix3d apply --help')\n"}),
    ByCaseName());

// A line whose field count differs from the header's says so; the lines
// before it go out.
TEST(ToolTableLines, CountTheirFields) {
  const std::string pose = temporaryFileWith("pose", kPose);
  const ToolRun run = runTool({"apply", pose}, "x,y,z,i\n1,2,3,4\n1,2,3\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "x,y,z,i\n0.000000,1.000000,4.000000,4\n");
  EXPECT_EQ(
      run.err,
      "matrix3d: standard input: line 3 has 3 fields (','-separated), but the header, line 1, "
      "has 4\n");
}

// A double as the tool writes it, without the padding.
std::string doubleText(double x) {
  char text[MATRIX3D_DOUBLE_TEXT_SIZE];
  const size_t length = matrix3DDoubleText(text, x);
  std::string s(text, length);
  return s.substr(s.find_first_not_of(' '), s.find_last_not_of(' ') + 1 - s.find_first_not_of(' '));
}

// UTM-sized points (easting 5e5, northing 4.4e6, centimetre digits): a
// float's spacing there is 0.5 m, so they are mapped as doubles from the
// first point's origin. The images are the library's, bit for bit, and
// within 0.1 mm of the exact image of the written decimals.
TEST(ToolLargeCoordinates, KeepTheirCentimetres) {
  const ToolRun turn = runTool(
      {"identity", "--rotate", "0", "0", "1", "30", "--translate", "-512.25", "1000", "3.5"});
  ASSERT_EQ(turn.status, 0) << turn.err;
  Matrix3D m;
  FILE* stream = streamWith(turn.out);
  matrix3DFileRead(stream, m);
  std::fclose(stream);
  std::string in;
  std::vector<double> points;
  std::srand(7);
  for (int n = 0; n < 3000; n++) {
    // Within 1 km of the first point, at whole centimetres.
    const long e = 50000000 + std::rand() % 100000, north = 440000000 + std::rand() % 100000,
               h = std::rand() % 20000;
    char line[100];
    std::snprintf(line, sizeof line, "%ld.%02ld,%ld.%02ld,%ld.%02ld,%d\n", e / 100, e % 100,
                  north / 100, north % 100, h / 100, h % 100, n);
    in += line;
    for (long v : {e, north, h})
      points.push_back(std::strtod(
          (std::to_string(v / 100) + "." + std::to_string(v % 100 / 10) + std::to_string(v % 10))
              .c_str(),
          nullptr));
  }
  const ToolRun run = runTool({"apply", "-"}, turn.out + "\n" + in);
  ASSERT_EQ(run.status, 0) << run.err;
  double origin[3];
  matrix3DPointsOrigin(points.data(), 1, origin);
  std::vector<double> images(points.size());
  matrix3DMultiplyPointsFromOrigin(m, origin, points.data(), images.data(), points.size() / 3);
  std::istringstream lines(run.out);
  std::string line;
  double worst = 0;
  for (size_t n = 0; n < points.size() / 3; n++) {
    ASSERT_TRUE(std::getline(lines, line)) << n;
    const std::string expected = doubleText(images[3 * n]) + "," + doubleText(images[3 * n + 1]) +
                                 "," + doubleText(images[3 * n + 2]) + "," + std::to_string(n);
    ASSERT_EQ(line, expected) << n;
    // The exact image A p + b (the float A and b; in long double, within
    // 1e-8 of it) and docs/points.md's bound: 4 u |p - o| for a rotation,
    // u = 2^-24 (the offset's rounding to float, then three roundings of
    // the float product).
    const double* p = &points[3 * n];
    const double reach = std::sqrt((p[0] - origin[0]) * (p[0] - origin[0]) +
                                   (p[1] - origin[1]) * (p[1] - origin[1]) +
                                   (p[2] - origin[2]) * (p[2] - origin[2]));
    for (int r = 0; r < 3; r++) {
      long double exact = m[3][r];
      for (int k = 0; k < 3; k++) exact += static_cast<long double>(m[k][r]) * p[k];
      const double error = std::fabs(static_cast<double>(exact - images[3 * n + r]));
      ASSERT_LE(error, 4 * 0x1p-24 * reach + 1e-8) << "point " << n << ", coordinate " << r;
      worst = error > worst ? error : worst;
    }
  }
  EXPECT_LE(worst, 2.4e-4);  // within 1 km: 4 u 1000 m
  // The float path would have lost them.
  std::vector<float> floats(points.begin(), points.end()), floatImages(points.size());
  matrix3DMultiplyPoints(m, floats.data(), floatImages.data(), points.size() / 3);
  double floatWorst = 0;
  // A comparison, not std::fmax: GCC 12 for aarch64 fails on an fmax
  // reduction at -O3 (an internal compiler error).
  for (size_t i = 0; i < points.size(); i++) {
    const double difference = std::fabs(floatImages[i] - images[i]);
    if (difference > floatWorst) floatWorst = difference;
  }
  EXPECT_GE(floatWorst, 0.1);
  // --origin: the library's images from that origin.
  const ToolRun given = runTool({"apply", "--origin", "500000", "4400000", "0", "-"},
                                turn.out + "\n" + in.substr(0, in.find('\n') + 1));
  const double chosen[3] = {500000, 4400000, 0};
  double image[3];
  matrix3DMultiplyPointsFromOrigin(m, chosen, points.data(), image, 1);
  EXPECT_EQ(given.out, doubleText(image[0]) + "," + doubleText(image[1]) + "," +
                           doubleText(image[2]) + ",0\n");
}

// The switch to doubles comes at the first number a float cannot hold to
// its digits, whatever the block sizes: the points before it are mapped as
// floats, as they are alone, and those from it on as doubles from its
// origin, as they are alone.
TEST(ToolLargeCoordinates, SwitchAtTheirFirstPoint) {
  const std::string pose = temporaryFileWith("pose", kPose);
  std::string floats, doubles;
  for (int n = 0; n < 1500; n++) floats += std::to_string(n) + ".5 0.25 -3\n";
  for (int n = 0; n < 1500; n++)
    doubles += std::to_string(4400000 + n) + ".12 " + (n % 2 ? "1 1\n" : "0.5 0.75\n");
  const ToolRun both = runTool({"apply", pose}, floats + doubles);
  const ToolRun first = runTool({"apply", pose}, floats);
  const ToolRun second = runTool({"apply", pose}, doubles);
  ASSERT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out, first.out + second.out);
  EXPECT_EQ(first.out.substr(0, first.out.find('\n')), "1.750000 0.500000 -2.000000");
  EXPECT_EQ(second.out.substr(0, 18), "1.500000 4400000.1");
  // Through a pipe, fed in pieces, the same bytes.
  EXPECT_EQ(runThroughPipe(MATRIX3D_TOOL, {"apply", pose}, floats + doubles).out, both.out);
}

// Float images as the tool writes numbers (matrix3DRealText), without the
// padding: the library's images, bit for bit.
TEST(ToolTableNumbers, AreTheLibrarysImages) {
  Matrix3D m;
  FILE* stream = streamWith(kPose);
  matrix3DFileRead(stream, m);
  std::fclose(stream);
  std::srand(11);
  std::string in, expected;
  for (int n = 0; n < 2000; n++) {
    float p[3], q[3];
    for (float& v : p) v = static_cast<float>(std::rand() - RAND_MAX / 2) / 4096.0f;
    char line[100];
    std::snprintf(line, sizeof line, "%.6g;%.6g;%.6g\n", p[0], p[1], p[2]);
    in += line;
    double parsed[3];
    std::sscanf(line, "%lf;%lf;%lf", &parsed[0], &parsed[1], &parsed[2]);
    for (int k = 0; k < 3; k++) p[k] = matrix3DRealFromDouble(parsed[k]);
    matrix3DMultiplyPoints(m, p, q, 1);
    for (int k = 0; k < 3; k++) {
      char text[MATRIX3D_REAL_TEXT_SIZE];
      std::string s(text, matrix3DRealText(text, q[k], 1));
      expected += s.substr(s.find_first_not_of(' '),
                           s.find_last_not_of(' ') + 1 - s.find_first_not_of(' '));
      expected += k < 2 ? ";" : "\n";
    }
  }
  const ToolRun run = runTool({"apply", temporaryFileWith("pose", kPose)}, in);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected);
}

// Normals through a block that is not rigid: the library's images of them
// (the inverse transpose, each kept at its length); a singular block is
// refused with the library's line.
TEST(ToolTableNormals, AreTheLibrarysNormals) {
  const std::string scaled = "2 0 0\n0.5 1 0\n0 0 1\n1 2 3";
  Matrix3D m;
  FILE* stream = streamWith(scaled);
  matrix3DFileRead(stream, m);
  std::fclose(stream);
  const float normals[6] = {0.6f, 0.8f, 0, 0, 0, 1};
  float images[6];
  matrix3DMultiplyNormals(m, normals, images, 2);
  const ToolRun run = runTool({"apply", temporaryFileWith("scaled", scaled)},
                              "x,y,z,nx,ny,nz\n0,0,0,0.6,0.8,0\n0,0,0,0,0,1\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::string expected = "x,y,z,nx,ny,nz\n";
  for (int n = 0; n < 2; n++) {
    expected += "1.000000,2.000000,3.000000";
    for (int k = 0; k < 3; k++) {
      char text[MATRIX3D_REAL_TEXT_SIZE];
      std::string s(text, matrix3DRealText(text, images[3 * n + k], 1));
      expected += "," + s.substr(s.find_first_not_of(' '),
                                 s.find_last_not_of(' ') + 1 - s.find_first_not_of(' '));
    }
    expected += "\n";
  }
  EXPECT_EQ(run.out, expected);
  const std::string flat = "1 0 0\n0 1 0\n0 0 0\n0 0 0";
  FILE* flatStream = streamWith(flat);
  matrix3DFileRead(flatStream, m);
  std::fclose(flatStream);
  char message[MATRIX3D_MESSAGE_SIZE];
  ASSERT_NE(matrix3DMultiplyNormalsChecked(m, normals, images, 1, message, sizeof message), 0);
  const ToolRun refused =
      runTool({"apply", "--normals", "4,5,6", temporaryFileWith("flat", flat)}, "0 0 0 0 0 1\n");
  EXPECT_TRUE(failedWith(refused, 1, std::string("matrix3d: standard input: ") + message + "\n"));
}

}  // namespace
