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

// The transform of one step: 0, or the status to return after reporting
// (what the library refuses, in its words, after the option's name).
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
  // An angle that is not finite the library takes, to a NaN block: the
  // tool refuses it, as a number the command line should not give.
  const bool rotate = std::strcmp(name, "--rotate") == 0;
  const bool euler = std::strcmp(name, "--euler") == 0;
  const int angles = rotate ? 1 : euler ? 3 : 0;
  for (int k = step.numbers - angles; k < step.numbers; k++)
    if (!std::isfinite(v[k]))
      return fail(kExitFailure, "'%s' is not a finite angle", printable(numbers[k]).c_str());
  char message[MATRIX3D_MESSAGE_SIZE];
  const int refused =
      rotate  ? matrix3DRotationSetChecked(s, v[0], v[1], v[2], v[3], 1, message, sizeof message)
      : euler ? matrix3DEulerSetChecked(s, sequence, v[0], v[1], v[2], 1, message, sizeof message)
              : matrix3DQuaternionSetChecked(s, v[0], v[1], v[2], v[3], 1, message, sizeof message);
  return refused ? libraryRefused(name, message) : 0;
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
