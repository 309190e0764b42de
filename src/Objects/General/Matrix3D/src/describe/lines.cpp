// The labelled lines of a description (matrix3d describe, Python's and
// JavaScript's describe()). The text does not depend on
// the locale: numbers are written with a decimal point and read back with
// the string module's parse, whatever LC_NUMERIC the program (a Python
// interpreter, say) has set.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "StringModule.h"
#include "describe/record.h"

void m3dTextOut::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const size_t room = length < size ? size - length : 0;
  const int n = file != nullptr
                    ? std::vfprintf(file, format, args)
                    : std::vsnprintf(room > 0 ? text + length : nullptr, room, format, args);
  va_end(args);
  if (n > 0) length += static_cast<size_t>(n);
}

namespace {

struct Text {
  char s[64];
};

// snprintf of one number with a point for the locale's decimal mark.
// printf localises only the mark in %e, %f and %g (no grouping without the
// ' flag), and the mark is whatever stands between the first digits and the
// next digit or exponent, one byte or several.
void formatNumber(char* out, size_t size, const char* form, ...) {
  va_list args;
  va_start(args, form);
  std::vsnprintf(out, size, form, args);
  va_end(args);
  char* p = out + (*out == '-');
  if (*p < '0' || *p > '9') return;  // inf
  while (*p >= '0' && *p <= '9') p++;
  if (*p == '\0' || *p == 'e' || *p == '.') return;
  char* after = p;
  while (*after != '\0' && (*after < '0' || *after > '9') && *after != 'e') after++;
  *p++ = '.';
  std::memmove(p, after, std::strlen(after) + 1);
}

// The float that the matrix file reader makes of text (its parse, then
// rounded to float).
float readBack(const char* text) {
  double value = 0;
  if (stringParseNthRealData(text, 1, STRING_SEPARATORS, &value) != STRING_FIELD_OK) return NAN;
  return static_cast<float>(value);
}

// A stored float in the fewest significant digits that the matrix file
// reader reads back as the same float. Magnitudes from 1e-4 to below 1e15
// are written plainly, as a person writes them (10, 1500000, 0.0001),
// others with an exponent.
Text shortest(double stored) {
  Text t;
  const float f = static_cast<float>(stored);
  if (std::isnan(f)) {
    std::snprintf(t.s, sizeof t.s, "nan");  // printf may add a sign, differently per platform
    return t;
  }
  char e[32];         // [-]d.ddde[+-]XX
  int precision = 1;  // significant digits
  for (; precision <= 9; precision++) {
    formatNumber(e, sizeof e, "%.*e", precision - 1, stored);
    if (readBack(e) == f) break;
  }
  const char* exponent = std::strchr(e, 'e');
  const int power = exponent != nullptr ? std::atoi(exponent + 1) : 0;
  if (f == 0 || std::isinf(f) || power < -4 || power >= 15) {
    formatNumber(t.s, sizeof t.s, "%.*g", precision > 9 ? 9 : precision, stored);
    return t;
  }
  // The significant digits, without trailing zeros, put around the point.
  char digits[16];
  int count = 0;
  for (const char* p = e + (e[0] == '-'); p < exponent; p++)
    if (*p != '.') digits[count++] = *p;
  while (count > 1 && digits[count - 1] == '0') count--;
  char* out = t.s;
  if (e[0] == '-') *out++ = '-';
  if (power < 0) {
    *out++ = '0', *out++ = '.';
    for (int i = -1; i > power; i--) *out++ = '0';
    for (int i = 0; i < count; i++) *out++ = digits[i];
  } else {
    for (int i = 0; i <= power; i++) *out++ = i < count ? digits[i] : '0';
    if (count > power + 1) *out++ = '.';
    for (int i = power + 1; i < count; i++) *out++ = digits[i];
  }
  *out = '\0';
  return t;
}

// A number of magnitude about 1 to seven decimals, without trailing zeros and
// without the sign of a value that rounds to zero.
Text decimals(double value) {
  Text t;
  formatNumber(t.s, sizeof t.s, "%.7f", value);
  char* end = t.s + std::strlen(t.s);
  while (end[-1] == '0') *--end = '\0';
  if (end[-1] == '.') *--end = '\0';
  if (std::strcmp(t.s, "-0") == 0) std::snprintf(t.s, sizeof t.s, "0");
  return t;
}

// An angle in degrees to four decimals, without trailing zeros or the sign of
// zero: the float's rounding (1.5e-5 at 180) does not show, so the angles
// typed come back as typed.
Text angle(double degrees) {
  Text t;
  if (std::isnan(degrees)) {
    std::snprintf(t.s, sizeof t.s, "nan");
    return t;
  }
  formatNumber(t.s, sizeof t.s, "%.4f", degrees);
  char* end = t.s + std::strlen(t.s);
  while (end[-1] == '0') *--end = '\0';
  if (end[-1] == '.') *--end = '\0';
  if (std::strcmp(t.s, "-0") == 0) std::snprintf(t.s, sizeof t.s, "0");
  return t;
}

// A computed number to `digits` significant digits, "nan" on every platform.
Text significant(double value, int digits) {
  Text t;
  if (std::isnan(value))
    std::snprintf(t.s, sizeof t.s, "nan");
  else
    formatNumber(t.s, sizeof t.s, "%.*g", digits, value + 0.0);  // + 0.0: no "-0"
  return t;
}

}  // namespace

void appendHead(m3dTextOut& out, const TransformDescription& d) {
  out.printf("translation:    (%s, %s, %s)\n", shortest(d.translation[0]).s,
             shortest(d.translation[1]).s, shortest(d.translation[2]).s);
  if (!d.isRotation) {
    out.printf("rotation:       none (the linear part is not orthonormal with determinant +1)\n");
    out.printf("quaternion:     none\n");
  } else {
    if (d.angleDegrees == 0)
      out.printf("rotation:       no rotation\n");
    else
      out.printf("rotation:       %s degrees about (%s, %s, %s)\n",
                 significant(d.angleDegrees, 7).s, decimals(d.axis[0]).s, decimals(d.axis[1]).s,
                 decimals(d.axis[2]).s);
    out.printf("quaternion:     w=%s x=%s y=%s z=%s\n", decimals(d.quaternion[0]).s,
               decimals(d.quaternion[1]).s, decimals(d.quaternion[2]).s,
               decimals(d.quaternion[3]).s);
  }
}

void appendEulerLine(m3dTextOut& out, const TransformDescription& d, const EulerAngles& e) {
  char label[24];
  std::snprintf(label, sizeof label, "euler %s:", e.sequence);
  if (d.isRotation)
    out.printf("%-16s%s %s %s\n", label, angle(e.degrees[0]).s, angle(e.degrees[1]).s,
               angle(e.degrees[2]).s);
  else
    out.printf("%-16snone\n", label);
}

void appendTail(m3dTextOut& out, const TransformDescription& d) {
  out.printf("determinant:    %s\n", significant(d.determinant, 7).s);
  out.printf("orthonormality: max |A^T A - I| = %s\n", significant(d.orthonormalDistance, 3).s);
  out.printf("verdict:        %s\n", verdictText(d.verdict));
}

void appendDescription(m3dTextOut& out, const TransformDescription& d) {
  appendHead(out, d);
  for (const EulerAngles& e : d.euler) appendEulerLine(out, d, e);
  appendTail(out, d);
}
