// 'matrix3d demo': the library's typical use, step by step, on built-in data.
#include <cstdio>
#include <vector>

#include "memory_stream.h"
#include "tool.h"

namespace {

// A stored pose: a quarter turn about z, then a shift by (2, 0, 1).
const char kStoredTransform[] =
    "       0.000000       -1.000000        0.000000 \n"
    "       1.000000        0.000000        0.000000 \n"
    "       0.000000        0.000000        1.000000 \n"
    "       2.000000        0.000000        1.000000 ";

// Prints the matrix as it acts on column vectors, so the indices are swapped against storage: a
// translation kept in m[3][0..2] appears down the last column.
void printH(const char* title, Matrix3D m) {
  std::printf("%s\n", title);
  for (int row = 0; row < 4; row++) {
    // H(row, column) is stored in m[column][row].
    std::printf("    | %10.6f %10.6f %10.6f %10.6f |\n", static_cast<double>(m[0][row]),
                static_cast<double>(m[1][row]), static_cast<double>(m[2][row]),
                static_cast<double>(m[3][row]));
  }
}

void printStream(FILE* stream) {
  // C requires a flush or a repositioning between writing a stream and reading it back. The stream
  // is left at its end afterwards.
  std::fflush(stream);
  std::rewind(stream);
  std::printf("    ");
  // c is an int so that EOF stays distinct from every byte value.
  for (int c; (c = std::fgetc(stream)) != EOF;) {
    std::putchar(c);
    if (c == '\n') std::printf("    ");
  }
  std::printf("\n");
}

}  // namespace

int runDemo(int argc, char** argv) {
  std::vector<const char*> operands;
  if (!operandsOf("demo", argc, argv, &operands)) return kExitUsage;
  if (!operands.empty()) return wrongArguments("demo");
  FILE* stored = temporaryStream();
  FILE* out = temporaryStream();
  if (stored == nullptr || out == nullptr) {
    exitIfOutOfMemory();
    return fail(kExitFailure, "cannot make a temporary file");
  }
  std::fputs(kStoredTransform, stored);

  std::printf("1. A stored transform, as a matrix file (rotation rows, then translation):\n");
  printStream(stored);
  Matrix3D pose;
  matrix3DFileRead(stored, pose);
  printH("   matrix3DFileRead gives H (y = H.x, translation in the last column):", pose);

  std::printf("\n2. matrix3DInverse inverts it in place (R^T, -R^T.t):\n");
  // Each step works on the pose the last one left, so their order matters. Here the translation
  // (2, 0, 1) becomes -R^T.t = (0, 2, -1).
  matrix3DInverse(pose);
  printH("   inverse:", pose);

  std::printf(
      "\n3. matrix3DFromRotationMatrix takes a 3x3 rotation from an array\n"
      "   (here a half turn about x):\n");
  // This matrix is diagonal, so it reads the same by rows and by columns.
  float halfTurn[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
  Array rotationArray = {2, {3, 3, 0, 0, 0}, halfTurn};
  Matrix3D rotation;
  matrix3DFromRotationMatrix(rotation, rotationArray);
  printH("   rotation:", rotation);

  std::printf(
      "\n4. matrix3DMultiplyInv(rotation, inverse) appends the rotation after the\n"
      "   inverse; the result goes to its second operand:\n");
  matrix3DMultiplyInv(rotation, pose);
  printH("   combined:", pose);

  std::printf("\n5. matrix3DMultiplyVector maps points (x, y, z, 1):\n");
  // Under the combined transform (2, 0, 1), the stored shift itself, goes to the origin, (2, 1, 1)
  // to (1, 0, 0), and (0, 0, 0) first to (0, 2, -1) and then, by the half turn, to (0, -2, 1).
  const float points[3][3] = {{2, 0, 1}, {2, 1, 1}, {0, 0, 0}};
  floatVector v;
  floatVectorInit(&v, 4);
  for (const auto& p : points) {
    // The product replaces the contents of v, so all four elements are set again for each point.
    // The fourth must be 1 for the translation to count.
    for (int k = 0; k < 3; k++) v.data[k] = p[k];
    v.data[3] = 1;
    matrix3DMultiplyVector(&v, pose);
    std::printf("    (%g, %g, %g) -> (%g, %g, %g)\n", static_cast<double>(p[0]),
                static_cast<double>(p[1]), static_cast<double>(p[2]),
                static_cast<double>(v.data[0]), static_cast<double>(v.data[1]),
                static_cast<double>(v.data[2]));
  }
  floatVectorFree(&v);

  std::printf("\n6. matrix3DFileWrite stores the combined matrix; the caller closes the file:\n");
  matrix3DFileWrite(out, pose);
  printStream(out);
  std::fclose(out);
  std::fclose(stored);
  return 0;
}
