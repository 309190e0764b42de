/*
 * errors/refusal.h - where a refused input is reported. Each rule is
 * checked once, in a function that takes an m3dRefusal: a checked form
 * passes the caller's buffer, and the line is written there (cut to
 * size - 1 bytes) and 1 returned; the exiting form passes m3dExiting(), and
 * the same line goes to standard error with a newline, then exit status 1.
 */
#ifndef MATRIX3D_REFUSAL_H
#define MATRIX3D_REFUSAL_H

#include <cstddef>
#include <cstdint>

#include "fp/arch.h"

// Two words, passed by value in registers: the exiting form's constants are
// then made on the cold path only, not stored on every call.
struct m3dRefusal {
  char* message;  // the caller's buffer, or null
  size_t size;    // SIZE_MAX: exit
};

// The refusal of a checked form: its message starts empty.
inline m3dRefusal m3dInto(char* message, size_t size) {
  if (size > 0) message[0] = '\0';
  return {message, size < SIZE_MAX ? size : SIZE_MAX - 1};
}

inline m3dRefusal m3dExiting() { return {nullptr, SIZE_MAX}; }

// Formats the line (no newline) as printf does and reports it: returns 1,
// or does not return when `to` exits. Out of line and cold, so that a
// check costs the common path one compare and branch.
M3D_OUT_OF_LINE M3D_PRINTF(2, 3) int m3dRefuse(m3dRefusal to, const char* format, ...);

// The decimal digits of n, for messages: printf has no portable size_t
// format on every C library the library runs on (msvcrt).
inline const char* m3dDecimal(size_t n, char (&text)[24]) {
  char* p = text + sizeof text - 1;
  *p = '\0';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  return p;
}

#endif /* MATRIX3D_REFUSAL_H */
