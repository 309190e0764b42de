// `matrix3d draw`, run as a user runs it: the fixtures' pictures come out
// byte for byte (on every platform the suite runs on: the cross builds run
// this too), on standard output or in the -o file, and a refusal writes
// nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pose.h"
#include "tool_run.h"

namespace {

// Runs the draw subcommand through runTool and compares exit status, standard output, standard
// error and the output file with exact expectations. The success test runs each fixture's command
// twice, first to standard output and then with -o, against the same expected bytes. The refusal
// test builds its own small inputs, and its cases share one output path, so that path is cleared
// before each run. The last test checks that the view angles reach the picture.
const std::string kFixtures = MATRIX3D_DRAW_FIXTURES;

// Binary mode keeps line endings untranslated, so the comparison is of true bytes. A file that
// cannot be opened gives an empty string, not an error.
std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

struct Fixture {
  const char* svg;
  std::vector<std::string> args;  // after "draw", the fixtures' folder's files
};

TEST(DrawTool, WritesTheFixturesByteForByte) {
  const Fixture fixtures[] = {
      {"rotation.svg", {"rotation.txt"}},
      {"scaled.svg", {"scaled.txt"}},
      {"mirrored.svg", {"mirrored.txt"}},
      {"chain.svg", {"rotation.txt", "link.txt", "--points", "helix.txt"}},
  };
  for (const Fixture& f : fixtures) {
    RunStreams inFixtures;
    inFixtures.directory = kFixtures;
    std::vector<std::string> args = {"draw"};
    args.insert(args.end(), f.args.begin(), f.args.end());
    const std::string expected = contentsOf(kFixtures + "/" + f.svg);
    // A missing fixture reads as an empty string; without this floor an equally empty output would
    // match it.
    ASSERT_GT(expected.size(), 1000u) << f.svg;
    const ToolRun out = runTool(args, inFixtures);
    EXPECT_EQ(out.status, 0) << f.svg << out.err;
    EXPECT_EQ(out.err, "") << f.svg;
    // Compared inside EXPECT_TRUE, so a mismatch prints the fixture's name and not two whole
    // pictures.
    EXPECT_TRUE(out.out == expected) << f.svg << " differs on standard output";
    const std::string path = ::testing::TempDir() + "matrix3d_draw_" + f.svg;
    // A file left by an earlier run could otherwise pass the comparison below although this run
    // wrote nothing.
    std::remove(path.c_str());
    args.push_back("-o");
    args.push_back(path);
    const ToolRun file = runTool(args, inFixtures);
    EXPECT_EQ(file.status, 0) << f.svg << file.err;
    EXPECT_EQ(file.out, "") << f.svg;
    EXPECT_TRUE(contentsOf(path) == expected) << f.svg << " differs in the -o file";
    std::remove(path.c_str());
  }
}

TEST(DrawTool, RefusesWithTheLibraryLineAndWritesNothing) {
  const std::string pose = temporaryFileWith("draw_pose", kPose);
  // The nan is well-formed input that parses as a number. This file is given after the good pose,
  // hence "pose 2" in the expected line.
  const std::string nan = temporaryFileWith("draw_nan", "1 0 0\n0 nan 0\n0 0 1\n0 0 0\n");
  const std::string points = temporaryFileWith("draw_points", "0 0 0\n1 inf 2\n");
  const std::string bad = temporaryFileWith("draw_bad", "0 0 0\n1 x 2\n");
  const std::string out = ::testing::TempDir() + "matrix3d_draw_refused.svg";
  const std::string missing = ::testing::TempDir() + "matrix3d_draw_no_such_file";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"a NaN pose",
       {"draw", pose, nan},
       1,
       "matrix3d: draw: pose 2 holds an infinite or NaN number"},
      {"an infinite point",
       {"draw", pose, "--points", points},
       1,
       "matrix3d: draw: point 2 is not finite"},
      {"a bad point line",
       {"draw", pose, "--points", bad},
       1,
       "matrix3d: " + bad + ": line 2, field 2 (blank-separated) is not a number"},
      {"a missing file",
       {"draw", pose, missing},
       1,
       "matrix3d: cannot open " + missing + ": No such file or directory"},
      {"no FILE", {"draw", "-o", out}, 2, "matrix3d: wrong arguments (see 'matrix3d draw --help')"},
      {"an unknown option",
       {"draw", pose, "--turn", "3"},
       2,
       "matrix3d: unknown option '--turn' (see 'matrix3d draw --help')"},
      {"-o without a file",
       {"draw", pose, "-o"},
       2,
       "matrix3d: -o needs a value (see 'matrix3d draw --help')"},
      {"an azimuth that is not a number",
       {"draw", pose, "--azimuth", "north"},
       2,
       "matrix3d: --azimuth takes a number of degrees, not 'north'"},
  };
  for (const Case& c : cases) {
    std::remove(out.c_str());
    std::vector<std::string> args = c.args;
    // Only the status 1 cases have complete arguments, so they get -o here; added to the others it
    // would change what they test, as the case that must end in a bare -o shows.
    if (c.status == 1) args.insert(args.end(), {"-o", out});
    const ToolRun r = runTool(args);
    EXPECT_EQ(r.status, c.status) << c.name << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(r.err, c.err + "\n") << c.name;
    EXPECT_FALSE(exists(out)) << c.name << ": the -o file was written";
  }
}

TEST(DrawTool, TurnsTheObliqueViewAsAsked) {
  const std::string pose = temporaryFileWith("draw_turn", kPose);
  const ToolRun r = runTool({"draw", pose, "--azimuth", "-45", "--elevation", "60.5"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("oblique, azimuth -45&#176;, elevation 60.5&#176;"), std::string::npos);
  // The same pose at the default angles must give another picture, so options that are accepted
  // but ignored fail here.
  EXPECT_NE(r.out, runTool({"draw", pose}).out);
}

}  // namespace
