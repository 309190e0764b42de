// The tool when memory runs out: each allocation from the start of main
// fails in turn (and every one after it), through a preloaded shim. Each
// run ends with one line, "matrix3d: out of memory", and status 1, and
// writes nothing that could pass for a whole result.
#include <cstdlib>
#include <string>
#include <vector>

#include "cases.h"
#include "pose.h"
#include "tool_run.h"

#include <gtest/gtest.h>

namespace {

struct OutOfMemoryCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  bool streams;  // writes as it goes: whole lines of the result may come first
};
void PrintTo(const OutOfMemoryCase& c, std::ostream* os) { *os << c.name; }

// Runs program with every allocation from the given one on failing (none: 0);
// with shortAtStart, every allocation before main fails as well.
ToolRun runFailingFrom(const char* program, const std::vector<std::string>& args,
                       const std::string& input, long allocation, bool shortAtStart = false) {
  if (allocation > 0 || shortAtStart) setenv("LD_PRELOAD", MATRIX3D_ALLOC_FAIL_SHIM, 1);
  if (allocation > 0) setenv("MATRIX3D_FAIL_ALLOCATION", std::to_string(allocation).c_str(), 1);
  if (shortAtStart) setenv("MATRIX3D_FAIL_BEFORE_MAIN", "1", 1);
  RunStreams streams;
  streams.input = input;
  ToolRun run = runProgram(program, args, streams);
  unsetenv("LD_PRELOAD");
  unsetenv("MATRIX3D_FAIL_ALLOCATION");
  unsetenv("MATRIX3D_FAIL_BEFORE_MAIN");
  return run;
}

ToolRun runFailingFrom(const OutOfMemoryCase& c, long allocation, bool shortAtStart = false) {
  return runFailingFrom(MATRIX3D_TOOL, c.args, c.input, allocation, shortAtStart);
}

// The float-vector module names what it could not have: a vector of 0 or 1
// floats still takes a block of 4.
TEST(OutOfMemoryVectors, TheMessageNamesTheFloatsAskedFor) {
  for (const char* size : {"0", "1", "4", "1000"}) {
    const ToolRun run = runFailingFrom(MATRIX3D_VECTOR_SIZES, {size}, "", 1);
    EXPECT_EQ(run.status, 1) << size;
    const std::string floats = std::atol(size) < 4 ? "4" : size;
    EXPECT_EQ(run.err, "Cannot allocate " + floats + " floats in floatVectorInit\n") << size;
  }
}

class OutOfMemory : public ::testing::TestWithParam<OutOfMemoryCase> {};

// Each allocation from main on failing in turn: one line and status 1,
// never a partial result. With shortAtStart, the start-up's allocations
// failed as well, the C++ runtime's emergency exception pool among them
// (a throw could not allocate its exception then).
void expectEveryAllocationFailingInTurn(const OutOfMemoryCase& c, bool shortAtStart) {
  const ToolRun whole = runFailingFrom(c, 0);
  ASSERT_EQ(whole.status, 0) << whole.err;
  long allocation = 1;
  for (; allocation < 1000; allocation++) {
    const ToolRun run = runFailingFrom(c, allocation, shortAtStart);
    if (run.status == 0) {
      EXPECT_EQ(run.out, whole.out) << "failing from allocation " << allocation;
      break;
    }
    EXPECT_EQ(run.status, 1) << "failing from allocation " << allocation;
    EXPECT_EQ(run.err, "matrix3d: out of memory\n") << "failing from allocation " << allocation;
    if (c.streams) {
      // Whole lines of the result, never all of them.
      EXPECT_LT(run.out.size(), whole.out.size()) << "failing from allocation " << allocation;
      EXPECT_EQ(whole.out.compare(0, run.out.size(), run.out), 0);
      EXPECT_TRUE(run.out.empty() || run.out.back() == '\n');
    } else {
      EXPECT_EQ(run.out, "") << "failing from allocation " << allocation;
    }
  }
  EXPECT_LT(allocation, 1000) << "the run never got through";
  EXPECT_GT(allocation, 1) << "the run allocates nothing: the shim is not in use";
}

TEST_P(OutOfMemory, EveryAllocationFailingInTurn) {
  expectEveryAllocationFailingInTurn(GetParam(), false);
}

TEST_P(OutOfMemory, EveryAllocationFailingInTurnAfterAStartShortOfMemory) {
  expectEveryAllocationFailingInTurn(GetParam(), true);
}

// format allocates nothing of its own: a start short of memory changes nothing.
TEST(OutOfMemoryAtStart, FormatStillPrintsTheDescription) {
  const ToolRun whole = runFailingFrom(MATRIX3D_TOOL, {"format"}, "", 0);
  const ToolRun run = runFailingFrom(MATRIX3D_TOOL, {"format"}, "", 1, true);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, whole.out);
}

std::string file(const std::string& name, const std::string& content) {
  return temporaryFileWith(name, content);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OutOfMemory,
    ::testing::Values(
        OutOfMemoryCase{"invert", {"invert", file("oom_pose", kPose)}, "", false},
        OutOfMemoryCase{"invert_from_standard_input", {"invert", "-"}, kPose, false},
        OutOfMemoryCase{"invert_scaled", {"invert", "-"}, "2 0 0\n0 2 0\n0 0 2\n1 1 1\n", false},
        OutOfMemoryCase{
            "identity_euler", {"identity", "--euler", "ZYX", "-135", "-90", "-135"}, "", false},
        OutOfMemoryCase{
            "compose", {"compose", file("oom_pose", kPose), file("oom_pose", kPose)}, "", false},
        OutOfMemoryCase{"apply", {"apply", file("oom_pose", kPose)}, "1 2 3\n4 5 6\n7 8 9\n", true},
        OutOfMemoryCase{"describe", {"describe", file("oom_pose", kPose)}, "", false},
        OutOfMemoryCase{"describe_euler",
                        {"describe", file("oom_pose", kPose), "--euler", "ZYX", "--euler", "xzx"},
                        "",
                        false},
        OutOfMemoryCase{"identity", {"identity"}, "", false},
        OutOfMemoryCase{
            "identity_translate", {"identity", "--translate", "1", "2", "3"}, "", false},
        OutOfMemoryCase{"rotation", {"rotation", "-"}, "0 -1 0\n1 0 0\n0 0 1\n", false},
        OutOfMemoryCase{"import", {"import", "-"}, "1 0 0 1\n0 1 0 2\n0 0 1 3\n0 0 0 1\n", false},
        OutOfMemoryCase{"export", {"export", "-"}, kPose, false},
        OutOfMemoryCase{"apply_table",
                        {"apply", file("oom_pose", kPose)},
                        "\"X\";\"Y\";\"Z\";\"I\"\n1;2;3;7\n4400000.12;5;6;8\n",
                        true},
        OutOfMemoryCase{"apply_ply",
                        {"apply", file("oom_pose", kPose)},
                        "ply\nformat ascii 1.0\nelement vertex 2\nproperty double x\nproperty "
                        "double y\nproperty double z\nend_header\n1 2 3\n4 5 6\n",
                        true},
        OutOfMemoryCase{"draw", {"draw", file("oom_pose", kPose)}, "", false},
        OutOfMemoryCase{"demo", {"demo"}, "", true}),
    ByCaseName());

}  // namespace
