// `matrix3d describe FILE`: what the transform in a matrix file is.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Matrix3D.h"
#include "tool.h"

// Splits the command line into Euler sequences and operands, loads the one matrix, and has the
// library format the whole report into a memory buffer. Standard output is touched only after that
// has succeeded, so a refused sequence or an unreadable file leaves no partial report. The help
// text and the command share no state.
const char kDescribeHelp[] =
    "Says what the transform y = A x + b in FILE ('-' for standard input) is,\n"
    "one labelled line each:\n"
    "  translation:    (b1, b2, b3)\n"
    "  rotation:       ANGLE degrees about (X, Y, Z), a unit axis, ANGLE in\n"
    "                  (0, 180]; or \"no rotation\"; or \"none (...)\" when A is\n"
    "                  not a rotation\n"
    "  quaternion:     w=W x=X y=Y z=Z, the same rotation, unit, W >= 0; or \"none\"\n"
    "  determinant:    det A\n"
    "  orthonormality: max |A^T A - I| = D, the largest of the nine entries\n"
    "  verdict:        rigid | rigid with reflection |\n"
    "                  not rigid (scale or shear): invert gives the general inverse\n"
    "A is orthonormal when D <= 1e-05: \"rigid\" with det A > 0, \"rigid with\n"
    "reflection\" with det A < 0. A file with an infinite or NaN number is not\n"
    "rigid either. Computed in double precision from the stored floats.\n"
    "With --euler SEQ (any number of times), one more line after the quaternion:\n"
    "  euler SEQ:      A1 A2 A3, the Euler angles in degrees for SEQ (as in\n"
    "                  identity --euler: ZYX intrinsic, xyz extrinsic; scipy's\n"
    "                  ranges; at gimbal lock A3 = 0), to four decimals\n"
    "Example, a quarter turn about z and a shift by (2, 0, 1):\n"
    "  translation:    (2, 0, 1)\n"
    "  rotation:       90 degrees about (0, 0, 1)\n"
    "  quaternion:     w=0.7071068 x=0 y=0 z=0.7071068\n"
    "  determinant:    1\n"
    "  orthonormality: max |A^T A - I| = 0\n"
    "  verdict:        rigid\n";

int runDescribe(int argc, char** argv) {
  // "--euler SEQ", any number of times, before or after FILE.
  std::vector<char*> rest, sequences;
  for (int i = 0; i < argc; i++) {
    if (std::strcmp(argv[i], "--") == 0) {
      // The "--" itself is kept, so loadOperandMatrix still sees where the options end; an
      // "--euler" after it is an operand.
      rest.insert(rest.end(), argv + i, argv + argc);
      break;
    }
    if (std::strcmp(argv[i], "--euler") != 0) {
      rest.push_back(argv[i]);
      continue;
    }
    if (i + 1 == argc) return wrongArguments("describe");
    // The next argument is taken whatever it looks like, even "--", which then does not end the
    // options.
    sequences.push_back(argv[++i]);
  }
  Matrix3D m;
  const char* path = nullptr;
  if (const int status =
          loadOperandMatrix("describe", static_cast<int>(rest.size()), rest.data(), m, &path))
    return status;
  // Each --euler names one sequence, which the library takes or refuses.
  char message[MATRIX3D_MESSAGE_SIZE];
  std::string text(4096, '\0');  // room for the lines and a few Euler lines
  size_t length = 0;
  if (matrix3DDescribeChecked(m, sequences.data(), sequences.size(), &text[0], text.size(), &length,
                              message, sizeof message) != 0)
    return libraryRefused("--euler", message);
  // The length excludes the closing NUL, so 4095 bytes still fit in 4096, while a report of 4096
  // needs a second pass with 4097.
  if (length >= text.size()) {  // many --euler: again, with room for all
    text.assign(length + 1, '\0');
    // Same matrix and sequences as the accepted call, so `length` from that call still holds and
    // is not asked for again.
    matrix3DDescribeChecked(m, sequences.data(), sequences.size(), &text[0], text.size(), nullptr,
                            nullptr, 0);
  }
  // Writes `length` bytes, not text.size(), because the rest of the buffer is NUL padding; a
  // failed write or flush becomes the exit status.
  return writeOut(text.data(), length) && flushOut() ? 0 : kExitFailure;
}
