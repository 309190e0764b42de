// matrix3d apply with points as packed little-endian float32 x y z
// (--input f32, --output f32): the images are matrix3DMultiplyPoints' bits,
// on big-endian machines too; a partial point at the end and a failed write
// are reported, nothing before them lost.
#include <fcntl.h>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arch_facts.h"
#include "bits.h"
#include "pose.h"
#include "reference.h"
#include "streams.h"
#include "tool_run.h"

namespace {

// Floats as little-endian bytes, whatever this machine's order, and back.
std::string littleEndian(const std::vector<float>& floats) {
  std::string bytes;
  for (float f : floats) {
    const uint32_t u = floatBits(f);
    for (int k = 0; k < 4; k++) bytes += static_cast<char>(u >> (8 * k) & 0xff);
  }
  return bytes;
}
std::vector<float> fromLittleEndian(const std::string& bytes) {
  std::vector<float> floats(bytes.size() / 4);
  for (size_t i = 0; i < floats.size(); i++) {
    uint32_t u = 0;
    for (int k = 0; k < 4; k++)
      u |= uint32_t{static_cast<unsigned char>(bytes[4 * i + k])} << (8 * k);
    floats[i] = floatFromBits(u);
  }
  return floats;
}

// The pose read as the tool reads it.
void readPose(Matrix3D m) {
  FILE* f = streamWith(kPose);
  matrix3DFileRead(f, m);
  std::fclose(f);
}

// Hard floats (NaN payloads, subnormals, infinities) for `count` points.
std::vector<float> hardPoints(size_t count) {
  HardFloats random(4242);
  std::vector<float> v(3 * count);
  for (float& f : v) f = random.next();
  return v;
}

// More points than the tool's block, through a pipe (so in reads that end
// inside a point): float32 in and out gives the library's bits, and the
// text output is the one of the same points given as text.
TEST(ToolF32, ApplyMapsFloat32PointsAsTheLibraryDoes) {
  const std::string pose = temporaryFileWith("pose", kPose);
  Matrix3D m;
  readPose(m);
  const size_t count = 40000;
  const std::vector<float> points = hardPoints(count);
  std::vector<float> images(points.size());
  matrix3DMultiplyPoints(m, points.data(), images.data(), count);

  const ToolRun binary = runThroughPipe(
      MATRIX3D_TOOL, {"apply", "--input", "f32", "--output", "f32", pose}, littleEndian(points));
  ASSERT_EQ(binary.status, 0) << binary.err;
  ASSERT_EQ(binary.out.size(), 12 * count);
  const std::vector<float> got = fromLittleEndian(binary.out);
  for (size_t i = 0; i < got.size(); i++) {
    ASSERT_TRUE(sameFloat(got[i], images[i], kLibraryNan))
        << "float " << i << ": " << describeFloat(got[i]) << ", not " << describeFloat(images[i]);
  }

  // Text lines of the same points (hexadecimal: exact, NaN as its sign) and
  // their images as text, against float32 in and text out.
  std::string text;
  std::vector<float> finite;
  for (size_t i = 0; i < 3 * 2000; i++) finite.push_back(std::isnan(points[i]) ? 0.5f : points[i]);
  for (size_t n = 0; n < 2000; n++) {
    char line[160];
    std::snprintf(line, sizeof line, "%a %a %a\n", finite[3 * n], finite[3 * n + 1],
                  finite[3 * n + 2]);
    text += line;
  }
  const ToolRun fromText = runTool({"apply", pose}, text);
  const ToolRun fromF32 = runTool({"apply", "--input", "f32", pose}, littleEndian(finite));
  ASSERT_EQ(fromText.status, 0) << fromText.err;
  EXPECT_EQ(fromF32.status, 0) << fromF32.err;
  EXPECT_EQ(fromF32.out, fromText.out);
  // And text in, float32 out: the images of the parsed points.
  const ToolRun toF32 = runTool({"apply", "--output", "f32", pose}, text);
  std::vector<float> finiteImages(finite.size());
  matrix3DMultiplyPoints(m, finite.data(), finiteImages.data(), 2000);
  EXPECT_EQ(toF32.status, 0) << toF32.err;
  EXPECT_EQ(toF32.out, littleEndian(finiteImages));
}

// A partial point at the end: refused with its byte offset, after the
// images of the whole points before it.
TEST(ToolF32, ApplyRefusesAPartialPointNamingItsOffset) {
  const std::string pose = temporaryFileWith("pose", kPose);
  const std::vector<float> points = {0, 0, 0, 1, 1, 3};
  const std::string bytes = littleEndian(points) + std::string(5, '\x01');
  const ToolRun run = runTool({"apply", "--input", "f32", "--output", "f32", pose}, bytes);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "matrix3d: standard input: byte 24: a partial point at the end (5 of its 12 "
            "bytes)\n");
  EXPECT_EQ(run.out, littleEndian({2, 0, 1, 1, 1, 4}));
  const ToolRun empty = runTool({"apply", "--input", "f32", pose}, "");
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.out, "");
}

TEST(ToolF32, ApplyRefusesUnknownFormats) {
  const std::string pose = temporaryFileWith("pose", kPose);
  ToolRun run = runTool({"apply", "--input", "f64", pose}, "");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "matrix3d: unknown format 'f64' for --input: text or f32\n");
  run = runTool({"apply", pose, "--output"}, "");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "matrix3d: --output needs a format: text or f32 (see 'matrix3d apply --help')\n");
  // After "--" it is a file name.
  run = runTool({"apply", pose, "--", "--input"}, "");
  EXPECT_EQ(run.status, 1);
}

// A full device: status 1 and one line, as for text.
TEST(ToolF32, ApplyReportsAFailedWrite) {
#if defined(_WIN32)
  GTEST_SKIP() << "no fork or /dev/full on Windows";
#else
  const std::string pose = temporaryFileWith("pose", kPose);
  const std::string input = temporaryFileWith("points.f32", littleEndian(hardPoints(50000)));
  FILE* err = std::tmpfile();
  ChildStreams streams;
  streams.out = open("/dev/full", O_WRONLY);
  streams.err = fileno(err);
  streams.closed = {streams.out};
  const pid_t child = startProgram(
      MATRIX3D_TOOL, {"apply", "--input", "f32", "--output", "f32", pose, input}, streams);
  close(streams.out);
  EXPECT_EQ(exitStatusOf(child, 10), 1);
  EXPECT_EQ(streamContent(err),
            std::string("matrix3d: cannot write the output: ") + std::strerror(ENOSPC) + "\n");
  std::fclose(err);
#endif
}

}  // namespace
