// `matrix3d selftest`: the digest check of examples/matrix3d_selftest.c.
#include <cstdio>
#include <vector>

#include "tool.h"

extern "C" int matrix3dSelfTest(FILE* out);

int runSelftest(int argc, char** argv) {
  std::vector<const char*> operands;
  if (!operandsOf("selftest", argc, argv, &operands)) return kExitUsage;
  if (!operands.empty()) return wrongArguments("selftest");
  const int differing = matrix3dSelfTest(stdout);
  // Flushed before the result is judged, so that a report that could not be written fails the
  // command even when nothing differs.
  if (!flushOut()) return kExitFailure;
  return differing == 0 ? 0 : kExitFailure;
}
