// The commands made of the library's rotation functions: interpolate,
// orthonormalize, and the help of identity's steps.
#include <vector>

#include "tool.h"

// The order of the steps shows in the result: '--translate 1 2 3 --rotate 0 0 1 90' turns the
// shift as well and ends with the translation (-2, 1, 3), where the opposite order keeps (1, 2,
// 3).
const char kIdentityHelp[] =
    "Writes the identity matrix, or the transform of the steps given, applied in\n"
    "the order given (the first step first, as compose applies its files):\n"
    "  --translate X Y Z        shift by (X, Y, Z): as the first step, the translation\n"
    "                           is (X, Y, Z) as given (-0, inf, NaN payloads kept);\n"
    "                           after other steps, (X, Y, Z) is added to theirs and\n"
    "                           A is left as it is\n"
    "  --rotate AX AY AZ DEG    turn by DEG degrees about the axis (AX, AY, AZ),\n"
    "                           counter-clockwise seen from its tip; any length\n"
    "  --quaternion W X Y Z     turn by the quaternion W + Xi + Yj + Zk, w first;\n"
    "                           any length\n"
    "  --euler SEQ A1 A2 A3     turn by Euler angles in degrees: SEQ is three axes,\n"
    "                           upper case intrinsic (ZYX: about z, then the new y,\n"
    "                           then the newest x), lower case extrinsic (xyz:\n"
    "                           about the fixed x, then y, then z), as scipy's\n"
    "                           Rotation.from_euler\n"
    "So '--rotate 0 0 1 30 --translate 1 2 3' turns, then shifts: the rotation by\n"
    "30 degrees and the translation (1, 2, 3), as 'describe' reads it back; the\n"
    "other order shifts first and turns the shift too. Quarter turns are exact.\n";

namespace {

// A note on standard error if path's transform is not a rotation and a shift.
void warnIfNotRigid(const char* path, Matrix3D m, const char* what) {
  // Only a note: the status that fail returns is dropped, so neither the result nor the exit
  // status changes.
  matrix3DDescription d;
  matrix3DDescriptionGet(m, &d);
  const int verdict = d.verdict;
  // The last text stands for any verdict but the two tested, MATRIX3D_RIGID included; the check
  // below keeps it from being printed then.
  const char* why = verdict == MATRIX3D_RIGID_WITH_REFLECTION ? "a reflection"
                    : verdict == MATRIX3D_NOT_RIGID           ? "scale or shear"
                                                              : "infinite or NaN numbers";
  if (verdict != MATRIX3D_RIGID)
    fail(0, "warning: %s is not rigid (%s): %s", inputName(path).c_str(), why, what);
}

}  // namespace

// Takes two matrix inputs and the number t. t is parsed before either matrix is loaded, so a
// mistyped number ends with kExitUsage and no input is read.
int runInterpolate(int argc, char** argv) {
  std::vector<const char*> operands;
  if (!operandsOf("interpolate", argc, argv, &operands)) return kExitUsage;
  if (operands.size() != 3) return wrongArguments("interpolate");
  float t;
  if (!parseNumber(operands[2], &t))  // a wrong command line
    return fail(kExitUsage, "'%s' is not a number (see 'matrix3d interpolate --help')",
                printable(operands[2]).c_str());
  Matrix3D a, b, out;
  // The second matrix is not loaded if the first one fails.
  if (!loadMatrix(operands[0], a) || !loadMatrix(operands[1], b)) return kExitFailure;
  char message[MATRIX3D_MESSAGE_SIZE];
  if (matrix3DInterpolateChecked(out, a, b, t, message, sizeof message) != 0)
    return libraryRefused("", message);
  // The notes come after the library has accepted both matrices, so a refused pair gives the
  // refusal alone, and before the result is written.
  const char* what = "its linear part is read as a rotation anyway";
  warnIfNotRigid(operands[0], a, what);
  warnIfNotRigid(operands[1], b, what);
  return writeMatrix(out) ? 0 : kExitFailure;
}

// Works on m in place: a nonzero status from loading is returned as it is, and path serves to name
// the input in a refusal.
int runOrthonormalize(int argc, char** argv) {
  Matrix3D m;
  const char* path = nullptr;
  if (const int status = loadOperandMatrix("orthonormalize", argc, argv, m, &path)) return status;
  char message[MATRIX3D_MESSAGE_SIZE];
  // m may be written out only after this succeeds, so a refusal leaves no matrix on the output.
  if (matrix3DOrthonormalizeChecked(m, message, sizeof message) != 0)
    return libraryRefused(inputName(path), message);
  return writeMatrix(m) ? 0 : kExitFailure;
}
