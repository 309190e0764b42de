// Mapping "x y z" lines through a matrix.
#include <cstdio>

#include "StringModule.h"
#include "tool.h"

bool applyToPoints(FILE* in, const char* name, Matrix3D m) {
  char s[STRING_LINE_CAPACITY];
  floatVector v;
  floatVectorInit(&v, 4);
  bool ok = true;
  for (long line = 1; ok && stringGetFromFile(s, "", in, stdout, 1) != nullptr; line++) {
    double xyz[3], extra;
    if (stringParseNthRealData(s, 1, " \t,", &xyz[0]) == STRING_FIELD_MISSING) continue;  // blank
    for (long k = 1; k <= 3 && ok; k++) {
      if (stringParseNthRealData(s, k, " \t,", &xyz[k - 1]) != STRING_FIELD_OK) {
        fail(kExitFailure, "%s: line %ld: expected three numbers \"x y z\"", printable(name), line);
        ok = false;
      }
    }
    if (ok && stringParseNthRealData(s, 4, " \t,", &extra) != STRING_FIELD_MISSING) {
      fail(kExitFailure, "%s: line %ld: more than three numbers", printable(name), line);
      ok = false;
    }
    if (!ok) break;
    for (int k = 0; k < 3; k++) v.data[k] = toReal(xyz[k]);
    v.data[3] = 1.0f;  // a point: the translation applies
    matrix3DMultiplyVector(&v, m);
    std::printf("%15.6f %15.6f %15.6f \n", static_cast<double>(v.data[0]),
                static_cast<double>(v.data[1]), static_cast<double>(v.data[2]));
  }
  floatVectorFree(&v);
  return ok;
}
