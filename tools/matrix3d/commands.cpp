// The subcommands other than the demo, and the small helpers they share.
#include <cstdio>
#include <cstring>

#include "Matrix3DArrays.h"
#include "StringModule.h"
#include "line_input.h"
#include "number_range.h"
#include "ply_apply.h"
#include "tool.h"

// Reads a number given on the command line. On false, *value is untouched and nothing is printed
// here, so the caller reports the fault.
bool parseNumber(const char* text, matrix3DParaTypeReal* value) {
  // The whole argument is one field (no separators), read as a file's are.
  double parsed;
  if (stringParseNthRealData(text, 1, "", &parsed) != STRING_FIELD_OK) return false;
  *value = matrix3DRealFromDouble(parsed);
  // Called with both the text and the converted value, so it must follow the conversion. It does
  // not change the outcome: a number outside the type's range is still accepted.
  warnIfOutOfRange("", text, *value);
  return true;
}

// Sorts a command's arguments into operands for a command that has no options left to read. The
// first "--" is dropped and ends the options; a later one is an operand, so "a -- -b --" gives
// "a", "-b" and "--". The operands are appended, not copied: they point into argv, which must
// outlive them. On false the message is already out, and callers just return kExitUsage.
bool operandsOf(const char* command, int argc, char** argv, std::vector<const char*>* operands) {
  bool optionsEnded = false;
  for (int i = 0; i < argc; i++) {
    const char* arg = argv[i];
    if (!optionsEnded && std::strcmp(arg, "--") == 0) {
      optionsEnded = true;
    } else if (!optionsEnded && arg[0] == '-' && !isStandardInput(arg)) {
      // A file whose name starts with a dash gets here unless "--" stands before it; only the name
      // for standard input is let through.
      fail(kExitUsage, "unknown option '%s' (see 'matrix3d %s --help')", printable(arg).c_str(),
           command);
      return false;
    } else {
      operands->push_back(arg);
    }
  }
  return true;
}

// The common start of commands that take one matrix file. Returns 0 or the exit status to end
// with, so callers can pass any nonzero result straight on. *path is set once the operand count is
// right, before the file is read, and points into argv; the caller can use it to name the file in
// later messages.
int loadOperandMatrix(const char* command, int argc, char** argv, Matrix3D m, const char** path) {
  std::vector<const char*> files;
  if (!operandsOf(command, argc, argv, &files)) return kExitUsage;
  if (files.size() != 1) return wrongArguments(command);
  *path = files[0];
  return loadMatrix(*path, m) ? 0 : kExitFailure;
}

namespace {

// The operands are checked although none is used, so that a stray argument is refused instead of
// ignored; a lone "--" passes.
int runFormat(int argc, char** argv) {
  std::vector<const char*> operands;
  if (!operandsOf("format", argc, argv, &operands)) return kExitUsage;
  if (!operands.empty()) return wrongArguments("format");
  matrix3DFileFormat(stdout);
  return 0;
}

// The arguments go to buildTransform whole: operandsOf would refuse options such as --translate. A
// nonzero result is the exit status.
int runIdentity(int argc, char** argv) {
  Matrix3D m;
  if (const int status = buildTransform("identity", argc, argv, m)) return status;
  return writeMatrix(m) ? 0 : kExitFailure;
}

// The rows given to rotation: a rotation is orthonormal with determinant +1.
void warnIfNotRotation(const char* path, Matrix3D m) {
  const std::string name = inputName(path);
  matrix3DDescription d;
  matrix3DDescriptionGet(m, &d);
  // The verdict is a single value, so at most one of these three warnings is printed, and none for
  // a proper rotation. They pass 0 to fail where errors pass an exit status: the caller still
  // writes the matrix and succeeds.
  if (d.verdict == MATRIX3D_NOT_FINITE)
    fail(0, "warning: %s holds an infinite or NaN number: the result is not a rotation",
         name.c_str());
  if (d.verdict == MATRIX3D_NOT_RIGID)
    fail(0,
         "warning: %s is not orthonormal (max |A^T A - I| = %.3g > %g): the result is not a "
         "rotation",
         name.c_str(), d.orthonormalDistance, MATRIX3D_ORTHONORMAL_TOLERANCE);
  // Orthonormal rows alone do not make a rotation: 1 0 0, 0 1 0, 0 0 -1 pass that test but have
  // determinant -1.
  if (d.verdict == MATRIX3D_RIGID_WITH_REFLECTION)
    fail(0, "warning: %s has determinant %.7g, a reflection: the result is not a rotation",
         name.c_str(), d.determinant);
}

// The inverse replaces m in place, and the matrix is written only after the library has accepted
// it, so a refused transform leaves no output, just the library's message under the file's name.
int runInvert(int argc, char** argv) {
  Matrix3D m;
  const char* path = nullptr;
  if (const int status = loadOperandMatrix("invert", argc, argv, m, &path)) return status;
  char message[MATRIX3D_MESSAGE_SIZE];
  if (matrix3DInverseTransformChecked(m, message, sizeof message) != 0)
    return libraryRefused(inputName(path), message);
  return writeMatrix(m) ? 0 : kExitFailure;
}

// Folds the files from left to right into one matrix, holding just the running product and the
// next file. Nothing is written until the last one has loaded, so an unreadable file never leaves
// a partial result on the output.
int runCompose(int argc, char** argv) {
  std::vector<const char*> files;
  if (!operandsOf("compose", argc, argv, &files)) return kExitUsage;
  if (files.size() < 2) return wrongArguments("compose");
  Matrix3D result, next;
  if (!loadMatrix(files[0], result)) return kExitFailure;
  for (size_t i = 1; i < files.size(); i++) {
    if (!loadMatrix(files[i], next)) return kExitFailure;
    // The order of the arguments matters: the product lands in the second, and the first is
    // applied after it. With FILE1 a shift by 1 and FILE2 a scaling by 2, the point 0 goes to 1
    // and then to 2; the other way round it would end at 1.
    matrix3DMultiplyInv(next, result);  // result := next after result
  }
  return writeMatrix(result) ? 0 : kExitFailure;
}

int runRotation(int argc, char** argv) {
  std::vector<const char*> files;
  if (!operandsOf("rotation", argc, argv, &files)) return kExitUsage;
  if (files.size() != 1) return wrongArguments("rotation");
  // The Array below only points at these rows, so they must live until the conversion is done.
  float rows[3][3];
  if (!loadRotation(files[0], rows)) return kExitFailure;
  // Element (x, y) of the array is R(row y, column x): rows in storage order.
  Array a = {2, {3, 3, 0, 0, 0}, &rows[0][0]};
  Matrix3D m;
  char message[MATRIX3D_MESSAGE_SIZE];
  if (matrix3DFromRotationMatrixChecked(m, a, message, sizeof message) != 0)
    return libraryRefused(inputName(files[0]), message);
  // Tested on the converted matrix, which is what gets written, and before writing it. The warning
  // does not alter the exit status.
  warnIfNotRotation(files[0], m);
  return writeMatrix(m) ? 0 : kExitFailure;
}

// apply's options, before a "--": --input FORMAT and --output FORMAT (text
// or f32), --xyz C1,C2,C3, --normals C1,C2,C3, --origin X Y Z, --quiet;
// taken out of argv, the other arguments kept in order for operandsOf.
bool applyOptions(int argc, char** argv, std::vector<char*>* rest, bool* f32In, bool* f32Out,
                  ApplyOptions* options) {
  // Shared by reference with isOption, so once "--" is seen no later argument matches an option
  // and all of them go to rest. Each false return below has already printed its message.
  bool optionsEnded = false;
  auto isOption = [&](int i, const char* name) {
    return !optionsEnded && std::strcmp(argv[i], name) == 0;
  };
  for (int i = 0; i < argc; i++) {
    const bool in = isOption(i, "--input");
    if (in || isOption(i, "--output")) {
      if (i + 1 == argc) {
        fail(kExitUsage, "%s needs a format: text or f32 (see 'matrix3d apply --help')", argv[i]);
        return false;
      }
      // Steps onto the value, so the option's own name is argv[i - 1] in the message below. If the
      // option is repeated, the last format holds.
      const char* format = argv[++i];
      const bool f32 = std::strcmp(format, "f32") == 0;
      if (!f32 && std::strcmp(format, "text") != 0) {
        fail(kExitUsage, "unknown format '%s' for %s: text or f32", printable(format).c_str(),
             argv[i - 1]);
        return false;
      }
      *(in ? f32In : f32Out) = f32;
      continue;
    }
    const bool xyz = isOption(i, "--xyz");
    if (xyz || isOption(i, "--normals")) {
      std::string fault;
      int* const columns = xyz ? options->columns.xyz : options->columns.normals;
      if (i + 1 == argc) {
        fail(kExitUsage, "%s needs three column numbers from 1, such as 2,3,4", argv[i]);
        return false;
      }
      // Parsing writes straight into the options, and the check then sees both sets of columns. As
      // it runs after each of the two options, their order on the command line does not matter.
      // The || keeps the parser's message when parsing fails.
      if (!parseColumns(argv[i], argv[i + 1], columns, &fault) ||
          !checkColumnsApart(options->columns, &fault)) {
        fail(kExitUsage, "%s", fault.c_str());
        return false;
      }
      i++;
      continue;
    }
    if (isOption(i, "--origin")) {
      // The three values are consumed here, so a negative one such as -5 never reaches operandsOf,
      // which would take it for an unknown option. They stay doubles, without parseNumber's
      // conversion.
      for (int k = 0; k < 3; k++) {
        double value;
        // The bound is tested before argv is read: with "--origin 1 2" at the end, k = 2 makes i +
        // 1 + k equal to argc, and the option is refused.
        if (i + 1 + k >= argc ||
            stringParseNthRealData(argv[i + 1 + k], 1, "", &value) != STRING_FIELD_OK) {
          fail(kExitUsage, "--origin needs three numbers X Y Z (see 'matrix3d apply --help')");
          return false;
        }
        options->origin[k] = value;
      }
      options->hasOrigin = true;
      i += 3;
      continue;
    }
    if (isOption(i, "--quiet")) {
      options->quiet = true;
      continue;
    }
    // The "--" is passed on too, because operandsOf has to see it to accept dashed file names
    // after it. Unknown options also go through, and are refused there.
    if (std::strcmp(argv[i], "--") == 0) optionsEnded = true;
    rest->push_back(argv[i]);
  }
  return true;
}

// Settles the usage, the transform and the origin before it opens any points, then maps the inputs
// in turn onto one output. An input that fails ends the run, but what was written for earlier ones
// stays.
int runApply(int argc, char** argv) {
  std::vector<char*> rest;
  bool f32In = false, f32Out = false;
  ApplyOptions options;
  if (!applyOptions(argc, argv, &rest, &f32In, &f32Out, &options)) return kExitUsage;
  std::vector<const char*> files;
  if (!operandsOf("apply", static_cast<int>(rest.size()), rest.data(), &files)) return kExitUsage;
  if (files.empty()) return wrongArguments("apply");
  if (options.quiet) quietProgress();
  Matrix3D m;
  if (!loadMatrix(files[0], m)) return kExitFailure;
  if (options.hasOrigin) {
    // The library's checks of an origin, before any point.
    double point[3], image[3];
    // The origin itself serves as the one trial point; its image is thrown away and only the
    // verdict counts.
    std::memcpy(point, options.origin, sizeof point);
    char message[MATRIX3D_MESSAGE_SIZE];
    if (matrix3DMultiplyPointsFromOriginChecked(m, options.origin, point, image, 1, message,
                                                sizeof message) != 0)
      return libraryRefused("--origin", message);
  }
  // files[0] is the transform, so a single operand means no points were named.
  if (files.size() == 1) files.push_back(kStandardInput);
  for (size_t i = 1; i < files.size(); i++) {
    LineInput* in = openInput(files[i]);
    if (in == nullptr) return kExitFailure;
    // The f32 test comes first, so packed floats are never probed for a PLY header. The column
    // options reach only the table reader; a null origin tells applyToPly that none was given.
    const bool ok = f32In ? applyToF32Points(*in, m, f32Out)
                    : isPlyInput(*in)
                        ? applyToPly(*in, m, f32Out, options.hasOrigin ? options.origin : nullptr)
                        : applyToPoints(*in, m, f32Out, options);
    // Closed before the result is tested, so a failed input is closed as well.
    closeInput(in);
    if (!ok) return kExitFailure;
  }
  return 0;
}

}  // namespace

// Each entry holds the command's word, its usage, its help text and the function that runs it. The
// functions get the arguments after the command's word: operandsOf starts at argv[0] and would
// otherwise take the word for a file. The names they pass to operandsOf and wrongArguments should
// match the word here, since messages point to "matrix3d NAME --help".
const Command kCommands[] = {
    {"format", "format", "Prints the description of the matrix file format.\n", runFormat},
    {"identity",
     "identity [--translate X Y Z] [--rotate AX AY AZ DEG] [--quaternion W X Y Z]\n"
     "                [--euler SEQ A1 A2 A3] ...",
     kIdentityHelp, runIdentity},
    {"invert", "invert FILE",
     "Writes the inverse of the transform in FILE: for a rotation (describe's\n"
     "verdict \"rigid\") the rotation transposed and translation -R^T t, for any\n"
     "other (scaled, sheared, reflected) the general inverse A^-1, -A^-1 b. A\n"
     "block that is not finite or is singular (to single precision) has no\n"
     "inverse: one line on standard error, exit status 1.\n",
     runInvert},
    {"compose", "compose FILE1 FILE2 [FILE3 ...]",
     "Writes the transform that applies FILE1 first, then FILE2, and so on.\n", runCompose},
    {"rotation", "rotation FILE",
     "Reads a 3x3 rotation R as three rows of three numbers and writes it as a\n"
     "matrix file (no translation). Rows that are not a rotation (not orthonormal,\n"
     "or a reflection) are written all the same, with a warning on standard error.\n",
     runRotation},
    {"apply",
     "apply [--input text|f32] [--output text|f32] [--xyz C1,C2,C3]\n"
     "                [--normals C1,C2,C3] [--origin X Y Z] [--quiet] FILE [POINTS ...]",
     "Maps the points of a table, one a line, from standard input or the POINTS\n"
     "files, through the transform in FILE, and writes the table again with the\n"
     "images in place of the numbers' text, every other byte as it came: other\n"
     "columns, the header, comments ('#'), blank lines, quotes, CR LF.\n"
     "The separator comes from the first line that is not blank or a comment:\n"
     "';' if it holds one, else ',', else a tab, else runs of blanks; messages\n"
     "name it (\"line 7, field 2 (';'-separated) is not a number\"). Decimals\n"
     "are '.', in every locale. A first line of names is the header (x,y,z,i;\n"
     "\"X\",\"Y\",\"Z\"; //X,Y,Z): x y z are the columns so named, in any case,\n"
     "else the first three, or --xyz's (from 1); normals (nx ny nz, normal_x\n"
     "...) or --normals are mapped as directions. Each line holds as many\n"
     "fields as the header or the first point. Images are written without loss\n"
     "and without padding; --fixed writes the images alone in \"%15.6f \" columns\n"
     "(x y z, then a normal), without the other columns, header or comments.\n"
     "A number a float cannot hold to its written digits (4400000.12; 0.1 holds)\n"
     "makes the points doubles from there on, mapped from the input's origin\n"
     "(its first double point, rounded to whole numbers, or --origin X Y Z)\n"
     "and written as doubles. A NUL byte is refused; a line may be up to 64 MiB\n"
     "long. Numbers are read as C reads them, hexadecimal (0x1p3), inf and nan\n"
     "included; those that a float cannot hold (1e39, 1e-50) are read as inf or\n"
     "0: the first of an input is named in a warning, the others counted in one\n"
     "more at its end. On a terminal, an input that takes longer than a second\n"
     "shows its progress on standard error (--quiet: not).\n"
     "--input f32 reads points as packed float32 x y z (12 bytes each, no header),\n"
     "little-endian on every machine (numpy's tofile on x86 and ARM); a partial\n"
     "point at the end is refused, naming its byte offset. --output f32 writes the\n"
     "images of x y z so. The images are those of matrix3DMultiplyPoints, bit for\n"
     "bit. An input whose first line is \"ply\" is mapped as a PLY file, written\n"
     "back as PLY with every other property and element kept (docs/points.md).\n",
     runApply},
    {"describe", "describe FILE [--euler SEQ ...]", kDescribeHelp, runDescribe},
    {"draw",
     "draw FILE... [--points FILE] [--azimuth DEG] [--elevation DEG]\n"
     "                [-o OUT.svg]",
     kDrawHelp, runDraw},
    {"interpolate", "interpolate FILE1 FILE2 T",
     "Writes the rigid transform a fraction T of the way from FILE1 to FILE2: the\n"
     "rotation turned along the shorter arc at a constant rate (spherical\n"
     "interpolation of the quaternions), the translation moved in a straight\n"
     "line. T = 0 gives FILE1, T = 1 FILE2 (to the rounding of the rotation\n"
     "through its quaternion), and a file to itself gives it back for any T;\n"
     "T outside [0, 1] goes on beyond them. A file that is not rigid gets a\n"
     "warning on standard error.\n",
     runInterpolate},
    {"orthonormalize", "orthonormalize FILE",
     "Writes FILE with its linear part replaced by the nearest rotation (the\n"
     "orthogonal factor of its polar decomposition) and its translation kept:\n"
     "for a rotation that drifted over many products. A linear part with a\n"
     "determinant <= 0 (a reflection, or singular), one singular to single\n"
     "precision (condition number 2^24 or more) or an infinite or NaN number is\n"
     "refused, with the library's message.\n",
     runOrthonormalize},
    {"selftest", "selftest",
     "Runs every library function over a fixed corpus and prints the digest of\n"
     "each one's result bits beside the value this version publishes (every\n"
     "platform gives the same); exit status 1 if any differs.\n",
     runSelftest},
    {"import", "import FILE", kImportHelp, runImport},
    {"export", "export FILE", kExportHelp, runExport},
    {"demo", "demo",
     "Walks through a typical use on built-in data: read a stored transform,\n"
     "invert it, append a rotation, map points, write the result.\n",
     runDemo},
};
// Taken from the table's size, so a new entry needs no change here.
const int kCommandCount = sizeof kCommands / sizeof kCommands[0];
