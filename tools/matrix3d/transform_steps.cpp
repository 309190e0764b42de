// The steps of `matrix3d identity`: rotations about an axis, from a
// quaternion or Euler angles, and translations, applied in the order given.
#include <cmath>
#include <cstring>

#include "tool.h"

namespace {

struct StepOption {
  const char* name;
  int numbers;    // numbers after the option (after the sequence, for --euler)
  bool sequence;  // --euler: an axis sequence first
};
const StepOption kSteps[] = {
    {"--translate", 3, false},
    {"--rotate", 4, false},
    {"--quaternion", 4, false},
    {"--euler", 3, true},
};

const StepOption* stepOption(const char* arg) {
  for (const StepOption& step : kSteps)
    if (std::strcmp(arg, step.name) == 0) return &step;
  return nullptr;
}

// The transform of one step: 0, or the status to return after reporting.
int stepTransform(const char* command, const StepOption& step, const char* sequence,
                  char* const* numbers, Matrix3D s) {
  float v[4];
  for (int k = 0; k < step.numbers; k++)
    if (!parseNumber(numbers[k], &v[k]))  // a wrong command line
      return fail(kExitUsage, "'%s' is not a number (see 'matrix3d %s --help')",
                  printable(numbers[k]).c_str(), command);
  const char* name = step.name;
  if (std::strcmp(name, "--translate") == 0) {
    matrix3DTranslationSet(s, v[0], v[1], v[2], 1);
    return 0;
  }
  if (std::strcmp(name, "--quaternion") == 0) {
    const double n =
        ((double(v[0]) * v[0] + double(v[1]) * v[1]) + double(v[2]) * v[2]) + double(v[3]) * v[3];
    if (!(n > 0) || !std::isfinite(n))
      return fail(kExitFailure, "the quaternion of --quaternion is zero or not finite");
    matrix3DQuaternionSet(s, v[0], v[1], v[2], v[3], 1);
    return 0;
  }
  const int angles = std::strcmp(name, "--rotate") == 0 ? 1 : 3;
  for (int k = step.numbers - angles; k < step.numbers; k++)
    if (!std::isfinite(v[k]))
      return fail(kExitFailure, "'%s' is not a finite angle", printable(numbers[k]).c_str());
  if (angles == 1) {
    const double n = (double(v[0]) * v[0] + double(v[1]) * v[1]) + double(v[2]) * v[2];
    if (!(n > 0) || !std::isfinite(n))
      return fail(kExitFailure, "the axis of --rotate is zero or not finite");
    matrix3DRotationSet(s, v[0], v[1], v[2], v[3], 1);
    return 0;
  }
  if (!isEulerSequence(sequence)) return unknownEulerSequence(sequence);
  matrix3DEulerSet(s, sequence, v[0], v[1], v[2], 1);
  return 0;
}

// A shift after the steps so far (t, a pure translation): A is left as it
// is, and the translation moves by t's. Not through the product, whose
// 0 * inf terms would make NaNs of an infinite shift, and whose sums from
// +0 would make +0 of -0. The first step is the shift as given, bit for bit.
void shiftBy(Matrix3D m, Matrix3D t, bool first) {
  if (first) {
    matrix3DCopy(m, t);
    return;
  }
  matrix3DTranslationSet(m, m[3][0] + t[3][0], m[3][1] + t[3][1], m[3][2] + t[3][2], 0);
}

}  // namespace

int unknownEulerSequence(const char* text) {
  return fail(kExitUsage,
              "unknown Euler sequence '%s': three of x, y, z, upper case for intrinsic (ZYX), "
              "lower case for extrinsic (xyz), no axis twice in a row",
              printable(text).c_str());
}

bool isEulerSequence(const char* text) {
  if (std::strlen(text) != 3) return false;
  const bool lower = text[0] >= 'x' && text[0] <= 'z';
  const char first = lower ? 'x' : 'X';
  for (int n = 0; n < 3; n++) {
    if (text[n] < first || text[n] > first + 2) return false;
    if (n > 0 && text[n] == text[n - 1]) return false;
  }
  return true;
}

int buildTransform(const char* command, int argc, char** argv, Matrix3D m) {
  matrix3DInit(m);
  bool optionsEnded = false;
  bool first = true;  // no step taken yet
  int i = 0;
  while (i < argc && !optionsEnded) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--") == 0) {
      optionsEnded = true, i++;
      break;
    }
    const StepOption* step = stepOption(arg);
    if (step == nullptr) {
      std::vector<const char*> operands;
      if (!operandsOf(command, 1, argv + i, &operands)) return kExitUsage;
      return wrongArguments(command);  // an operand: the command takes none
    }
    i++;
    // The numbers may start with '-'; a "--" may end the options before them.
    if (i < argc && std::strcmp(argv[i], "--") == 0) optionsEnded = true, i++;
    const int count = step->numbers + (step->sequence ? 1 : 0);
    if (argc - i < count) return wrongArguments(command);
    const char* sequence = step->sequence ? argv[i] : nullptr;
    Matrix3D s;
    if (const int status =
            stepTransform(command, *step, sequence, argv + i + (step->sequence ? 1 : 0), s))
      return status;
    if (std::strcmp(step->name, "--translate") == 0)
      shiftBy(m, s, first);
    else
      matrix3DMultiplyInv(s, m);  // m := s after m
    first = false;
    i += count;
  }
  if (i < argc) return wrongArguments(command);  // operands after "--"
  return 0;
}
