// Standard output: bytes go where the stream stands (never a seek), and the
// first failure to write is reported once.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tool.h"

namespace {

bool gOutputFailed = false;
bool gFixedOutput = false;

bool outputFailed() {
  if (!gOutputFailed) {
    gOutputFailed = true;
    fail(kExitFailure, "cannot write the output: %s", std::strerror(errno));
  }
  return false;
}

}  // namespace

bool writeOut(const char* bytes, size_t length) {
  if (gOutputFailed) return false;
  if (std::fwrite(bytes, 1, length, stdout) != length) return outputFailed();
  return true;
}

bool flushOut() {
  if (gOutputFailed) return false;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return outputFailed();
  return true;
}

void useFixedOutput() { gFixedOutput = true; }
bool fixedOutput() { return gFixedOutput; }

char* appendNumber(char* out, float x) {
  return out + matrix3DRealText(out, x, gFixedOutput ? 0 : 1);
}

void formatMatrix(FILE* stream, Matrix3D m) {
  if (gFixedOutput)
    matrix3DFileWrite(stream, m);
  else
    matrix3DFileWriteExact(stream, m);
}
