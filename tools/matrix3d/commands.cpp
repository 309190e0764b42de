// The subcommands other than the demo, and the small helpers they share.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "describe.h"
#include "tool.h"

int fail(int status, const char* format, ...) {
  std::fputs("matrix3d: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  return status;
}

const char* printable(const char* text) {
  static thread_local char safe[256];
  size_t i = 0;
  for (; text[i] != '\0' && i + 1 < sizeof safe; i++) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    safe[i] = (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  }
  safe[i] = '\0';
  return safe;
}

bool parseNumber(const char* text, matrix3DParaTypeReal* value) {
  char* end = nullptr;
  const float parsed = std::strtof(text, &end);
  if (end == text || *end != '\0') return false;
  *value = parsed;
  return true;
}

matrix3DParaTypeReal toReal(double d) {
  // Defined for IEEE floats: nearest, beyond the float range +-inf.
  return static_cast<matrix3DParaTypeReal>(d);
}

namespace {

int usage(const char* command) {
  return fail(kExitUsage, "wrong arguments (see 'matrix3d %s --help')", command);
}

int runFormat(int argc, char**) {
  if (argc != 0) return usage("format");
  matrix3DFileFormat(stdout);
  return 0;
}

int runIdentity(int argc, char** argv) {
  Matrix3D m;
  matrix3DInit(m);
  if (argc == 4 && std::strcmp(argv[0], "--translate") == 0) {
    matrix3DParaTypeReal t[3];
    for (int k = 0; k < 3; k++)
      if (!parseNumber(argv[1 + k], &t[k]))
        return fail(kExitFailure, "'%s' is not a number", printable(argv[1 + k]));
    matrix3DTranslationSet(m, t[0], t[1], t[2], 1);
  } else if (argc != 0) {
    return usage("identity");
  }
  writeMatrix(m);
  return 0;
}

// The library transposes the rotation, which inverts a rigid transform only.
void warnIfNotRigid(const char* path, Matrix3D m) {
  const char* name = std::strcmp(path, "-") == 0 ? "standard input" : printable(path);
  const TransformDescription d = describeTransform(m);
  if (d.verdict == Verdict::kNotFinite)
    fail(0, "warning: %s holds an infinite or NaN number: the result is not its inverse", name);
  if (d.verdict == Verdict::kNotRigid)
    fail(0, "warning: %s is not rigid (max |A^T A - I| = %.3g > %g): the result is not its inverse",
         name, d.orthonormalDistance, kOrthonormalTolerance);
}

int runInvert(int argc, char** argv) {
  if (argc != 1) return usage("invert");
  Matrix3D m;
  if (!loadMatrix(argv[0], m)) return kExitFailure;
  warnIfNotRigid(argv[0], m);
  matrix3DInverse(m);
  writeMatrix(m);
  return 0;
}

int runCompose(int argc, char** argv) {
  if (argc < 2) return usage("compose");
  Matrix3D result, next;
  if (!loadMatrix(argv[0], result)) return kExitFailure;
  for (int i = 1; i < argc; i++) {
    if (!loadMatrix(argv[i], next)) return kExitFailure;
    matrix3DMultiplyInv(next, result);  // result := next after result
  }
  writeMatrix(result);
  return 0;
}

int runRotation(int argc, char** argv) {
  if (argc != 1) return usage("rotation");
  float rows[3][3];
  if (!loadRotation(argv[0], rows)) return kExitFailure;
  // Element (x, y) of the array is R(row y, column x): rows in storage order.
  Array a = {2, {3, 3, 0, 0, 0}, &rows[0][0]};
  Matrix3D m;
  matrix3DFromRotationMatrix(m, a);
  writeMatrix(m);
  return 0;
}

int runApply(int argc, char** argv) {
  if (argc < 1) return usage("apply");
  Matrix3D m;
  if (!loadMatrix(argv[0], m)) return kExitFailure;
  if (argc == 1) return applyToPoints(stdin, "standard input", m) ? 0 : kExitFailure;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "-") == 0) {
      if (!applyToPoints(stdin, "standard input", m)) return kExitFailure;
      continue;
    }
    FILE* in = std::fopen(argv[i], "r");
    if (in == nullptr)
      return fail(kExitFailure, "cannot open %s: %s", printable(argv[i]), std::strerror(errno));
    const bool ok = applyToPoints(in, argv[i], m);
    std::fclose(in);
    if (!ok) return kExitFailure;
  }
  return 0;
}

}  // namespace

const Command kCommands[] = {
    {"format", "format", "Prints the description of the matrix file format.\n", runFormat},
    {"identity", "identity [--translate X Y Z]",
     "Writes the identity matrix, or the pure translation by (X, Y, Z).\n", runIdentity},
    {"invert", "invert FILE",
     "Writes the inverse of the rigid transform in FILE (rotation transposed,\n"
     "translation -R^T t). Scale or shear in FILE is not inverted: a warning on\n"
     "standard error says so (see 'matrix3d describe').\n",
     runInvert},
    {"compose", "compose FILE1 FILE2 [FILE3 ...]",
     "Writes the transform that applies FILE1 first, then FILE2, and so on.\n", runCompose},
    {"rotation", "rotation FILE",
     "Reads a 3x3 rotation R as three rows of three numbers and writes it as a\n"
     "matrix file (no translation).\n",
     runRotation},
    {"apply", "apply FILE [POINTS ...]",
     "Maps points \"x y z\", one per line, from standard input or the POINTS\n"
     "files ('-' for standard input), through the transform in FILE, and writes\n"
     "the images one per line.\n",
     runApply},
    {"describe", "describe FILE", kDescribeHelp, runDescribe},
    {"demo", "demo",
     "Walks through a typical use on built-in data: read a stored transform,\n"
     "invert it, append a rotation, map points, write the result.\n",
     runDemo},
};
const int kCommandCount = sizeof kCommands / sizeof kCommands[0];
