// Standard output: bytes go where the stream stands (never a seek), and the
// first failure to write is reported once.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "StringModule.h"
#include "text/real_exact.h"
#include "text/real_fixed.h"
#include "text/real_from_double.h"
#include "tool.h"

namespace {

bool gOutputFailed = false;
bool gFixedOutput = false;

// What the tool's (and the library's) reader makes of a field it wrote.
float readBack(const char* field) {
  double value = 0;
  stringParseNthRealData(field, 1, STRING_SEPARATORS, &value);
  return m3dRealFromDouble(value);
}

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

char* appendNumber(char* out, float x) {
  static_assert(kNumberTextMax >= M3D_REAL_TEXT_EXACT_MAX, "a number's text is longer");
  return gFixedOutput ? m3dAppendReal(out, x) : m3dAppendRealExact(out, x, readBack);
}

void formatMatrix(FILE* stream, Matrix3D m) {
  if (gFixedOutput)
    matrix3DFileWrite(stream, m);
  else
    matrix3DFileWriteExact(stream, m);
}
