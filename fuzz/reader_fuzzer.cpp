// Fuzzes matrix3DFileRead. The reader ends the process on a bad file, by
// design; so each input is first checked line by line with the string
// module's own parser, and only inputs that it accepts reach the reader,
// whose matrix must then hold exactly the parsed numbers.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Matrix3D.h"
#include "StringModule.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* check = streamOver(data, size);
  if (check == nullptr) return 0;
  double values[4][3];
  bool readable = true;
  char s[STRING_LINE_CAPACITY];
  for (int line = 0; line < 4 && readable; line++) {
    long failedField = 0;
    readable = stringGetFromFile(s, "", check, stdout, 1) != nullptr &&
               stringParseRealFields(s, 3, STRING_SEPARATORS, values[line], &failedField) ==
                   STRING_FIELD_OK;
  }
  std::fclose(check);
  if (!readable) return 0;

  FILE* stream = streamOver(data, size);
  if (stream == nullptr) return 0;
  std::fseek(stream, static_cast<long>(size / 2), SEEK_SET);  // the reader rewinds
  Matrix3D m;
  std::memset(m, 0xa5, sizeof m);
  matrix3DFileRead(stream, m);
  std::fclose(stream);
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      requireSameFloat(m[k][i], toFloat(values[i][k]), "rotation element");
  for (int k = 0; k < 3; k++) requireSameFloat(m[3][k], toFloat(values[3][k]), "translation");
  for (int r = 0; r < 3; r++) requireSameFloat(m[r][3], 0.0f, "fourth column");
  requireSameFloat(m[3][3], 1.0f, "fourth column");
  return 0;
}
