// Euler angles in degrees, scipy's convention: "ZYX" intrinsic, "xyz" extrinsic.
#include <cmath>

#include "Matrix3D.h"
#include "errors/refusal.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "kernels/dispatch.h"
#include "rotation/block.h"
#include "rotation/euler_set.h"
#include "trig/inverse.h"

namespace {

// The second angle is taken as locked within this many radians of +-90
// degrees (Tait-Bryan) or of 0 and 180 (proper Euler): scipy's threshold.
const double kGimbalLock = 1e-7;

struct Sequence {
  int axis[3];     // 0, 1, 2 for x, y, z
  bool extrinsic;  // lower case
};

// The code of each byte: a letter's axis + 1, plus 4 in lower case; 0
// for any other byte.
struct LetterCodes {
  unsigned char code[256];
};
constexpr LetterCodes letterCodes() {
  LetterCodes t{};
  for (int k = 0; k < 3; k++) {
    t.code['X' + k] = static_cast<unsigned char>(k + 1);
    t.code['x' + k] = static_cast<unsigned char>(k + 5);
  }
  return t;
}
constexpr LetterCodes kLetters = letterCodes();

// The index of each sequence (rotation/euler_set.h) by the codes of its
// letters, 64 a + 8 b + c; -1 where there is none (an axis twice in a
// row, letters of both cases).
struct SequenceCodes {
  signed char index[512];
};
constexpr SequenceCodes sequenceCodes() {
  SequenceCodes t{};
  for (int k = 0; k < 512; k++) t.index[k] = -1;
  for (int k = 0; k < 24; k++) {
    const int* axis = kM3dEulerAxes[k % 12];
    const int code = k < 12 ? 1 : 5;
    t.index[64 * (axis[0] + code) + 8 * (axis[1] + code) + axis[2] + code] =
        static_cast<signed char>(k);
  }
  return t;
}
constexpr SequenceCodes kSequences = sequenceCodes();

// The index of a sequence, or -1 for an unknown one.
inline int sequenceIndex(const char* sequence) {
  if (sequence == nullptr) return -1;
  // Each letter is read only after the one before it was one (not the
  // end), so that a short string is not read past its end.
  const unsigned a = kLetters.code[static_cast<unsigned char>(sequence[0])];
  if (a == 0) return -1;
  const unsigned b = kLetters.code[static_cast<unsigned char>(sequence[1])];
  if (b == 0) return -1;
  const unsigned c = kLetters.code[static_cast<unsigned char>(sequence[2])];
  if (c == 0 || sequence[3] != '\0') return -1;
  return kSequences.index[64 * a + 8 * b + c];
}

inline Sequence sequenceOf(int index) {
  const int* axis = kM3dEulerAxes[index % 12];
  return {{axis[0], axis[1], axis[2]}, index >= 12};
}

M3D_OUT_OF_LINE int unknownSequence(const char* sequence, const char* function,
                                    m3dRefusal refusal) {
  return m3dRefuse(refusal,
                   "Euler sequence \"%s\" is not three axes of x, y, z (all upper case: "
                   "intrinsic, all lower case: extrinsic; no axis twice in a row): in %s",
                   sequence != nullptr ? sequence : "(null)", function);
}

// The rotation by (s, c) about coordinate axis n.
void elementary(int n, float s, float c, double e[3][3]) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) e[i][j] = i == j ? 1.0 : 0.0;
  const int p = (n + 1) % 3, q = (n + 2) % 3;
  e[p][p] = c;
  e[q][q] = c;
  e[p][q] = -static_cast<double>(s);
  e[q][p] = s;
}

// r := r.E with E the rotation by (s, c) about axis n: the product's
// entries ((r0 e0 + r1 e1) + r2 e2) but for the zero terms, whose only
// effect would be the sign of a zero entry (the store makes every zero +0).
// Columns p and q mix, column n stays.
void turnColumns(double r[3][3], int n, float s, float c) {
  const int p = (n + 1) % 3, q = (n + 2) % 3;
  const double sd = s, cd = c;
  for (int i = 0; i < 3; i++) {
    const double rp = r[i][p], rq = r[i][q];
    r[i][p] = rp * cd + rq * sd;
    r[i][q] = rp * -sd + rq * cd;
  }
}

float atan2Degrees(double y, double x) {
  return m3dAtan2Degrees(static_cast<float>(y), static_cast<float>(x));
}

// A first or third angle of a half turn is +180, never -180: the two give
// the same rotation, and which one atan2 gives hangs on the sign of a zero
// (a stored +0 entry times the sequence's parity).
float halfTurnPositive(float angle) { return angle == -180.0f ? 180.0f : angle; }

// The intrinsic angles of R = R_i(a) R_j(b) R_m(c), m = i (proper Euler)
// or the third axis k (Tait-Bryan); returns whether at gimbal lock, where
// c = 0 (or with lockFirst, a = 0: an extrinsic sequence's third angle,
// reversed).
bool intrinsicAngles(const double R[3][3], const int axis[3], bool lockFirst, float out[3]) {
  const int i = axis[0], j = axis[1], k = 3 - i - j;
  const double e = j == (i + 1) % 3 ? 1.0 : -1.0;  // parity of (i, j, k)
  float a, b, c;
  bool locked;
  if (axis[2] != i) {  // Tait-Bryan: R(i, k) = e sin b
    const double cb = std::sqrt(R[i][i] * R[i][i] + R[i][j] * R[i][j]);
    b = atan2Degrees(e * R[i][k], cb);
    locked = cb <= kGimbalLock;
    if (locked) {
      if (lockFirst) {
        a = 0, c = atan2Degrees(e * R[j][i], R[j][j]);
      } else {
        a = atan2Degrees(e * R[k][j], R[j][j]), c = 0;
      }
    } else {
      a = atan2Degrees(-e * R[j][k], R[k][k]);
      // c from R_i(a)^T R = R_j(b) R_k(c), whose row j is (e sin c, cos c) at
      // (i, j): exact to the rotation even where a and c are ill-conditioned.
      const double h = std::sqrt(R[j][k] * R[j][k] + R[k][k] * R[k][k]);
      const double ca = R[k][k] / h, sa = (-e * R[j][k]) / h;
      const double nji = ca * R[j][i] + (e * sa) * R[k][i];
      const double njj = ca * R[j][j] + (e * sa) * R[k][j];
      c = atan2Degrees(e * nji, njj);
    }
  } else {  // proper Euler: R(i, i) = cos b
    const double sb = std::sqrt(R[i][j] * R[i][j] + R[i][k] * R[i][k]);
    b = atan2Degrees(sb, R[i][i]);
    locked = sb <= kGimbalLock;
    if (locked) {
      if (lockFirst) {
        a = 0, c = atan2Degrees(-e * R[j][k], R[j][j]);
      } else {
        a = atan2Degrees(e * R[k][j], R[j][j]), c = 0;
      }
    } else {
      a = atan2Degrees(R[j][i], -e * R[k][i]);
      // R_i(a)^T R = R_j(b) R_i(c): row j is (cos c, -e sin c) at (j, k).
      const double h = std::sqrt(R[j][i] * R[j][i] + R[k][i] * R[k][i]);
      const double sa = R[j][i] / h, ca = (-e * R[k][i]) / h;
      const double njk = ca * R[j][k] + (e * sa) * R[k][k];
      const double njj = ca * R[j][j] + (e * sa) * R[k][j];
      c = atan2Degrees(-e * njk, njj);
    }
  }
  out[0] = m3dResult(halfTurnPositive(a));
  out[1] = m3dResult(b);
  out[2] = m3dResult(halfTurnPositive(c));
  return locked;
}

// The block of the sequence of that index by the path of
// rotation/euler_set.cpp, or from matrix3DSinCos where an angle is not
// finite.
int eulerSetBlock(Matrix3D Matrix, int index, float a1, float a2, float a3, long mode) {
  const m3dNearestRounding nearest;
  const Sequence seq = sequenceOf(index);
  const float angles[3] = {a1, a2, a3};
  // Intrinsic: E1 E2 E3; extrinsic: E3 E2 E1 (the first rotation applies first).
  if (std::isfinite(a1) && std::isfinite(a2) && std::isfinite(a3)) {
    m3dEulerSetBlock(Matrix, seq.axis, seq.extrinsic, angles, mode);
    return 0;
  }
  // An infinite or NaN angle: NaN wherever one of its sine and cosine enters.
  double r[3][3];
  float s[3], c[3];
  for (int n = 0; n < 3; n++) matrix3DSinCos(angles[n], &s[n], &c[n]);
  const int first = seq.extrinsic ? 2 : 0, last = 2 - first;
  elementary(seq.axis[first], s[first], c[first], r);
  turnColumns(r, seq.axis[1], s[1], c[1]);
  turnColumns(r, seq.axis[last], s[last], c[last]);
  m3dStoreBlock(Matrix, r, mode);
  return 0;
}

// Without a frame: the AVX2 kernel where the processor has it, which
// ends in a jump to m3dEulerSetIndexed where it leaves the block open.
inline int eulerSet(Matrix3D Matrix, const char* sequence, float a1, float a2, float a3, long mode,
                    m3dRefusal refusal) {
  const int index = sequenceIndex(sequence);
  if (index < 0) return unknownSequence(sequence, "matrix3DEulerSet", refusal);
#if defined(MATRIX3D_KERNELS_AVX2)
  if (m3dRunsAvx2Fma()) return kM3dEulerSetAvx2[index](Matrix, sequence, a1, a2, a3, mode);
#endif
  return eulerSetBlock(Matrix, index, a1, a2, a3, mode);
}

// The angles, and in *locked (if not null) whether at gimbal lock.
int eulerGet(Matrix3D Matrix, const char* sequence, float angles[3], int* locked,
             m3dRefusal refusal) {
  const m3dNearestRounding nearest;
  const int index = sequenceIndex(sequence);
  if (index < 0) return unknownSequence(sequence, "matrix3DEulerGet", refusal);
  const Sequence seq = sequenceOf(index);
  double R[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) R[i][j] = Matrix[j][i];
  bool lock;
  if (!seq.extrinsic) {
    lock = intrinsicAngles(R, seq.axis, false, angles);
  } else {
    // "xyz" (a1, a2, a3) is "ZYX" (a3, a2, a1); scipy's zero stays the third.
    const int reversed[3] = {seq.axis[2], seq.axis[1], seq.axis[0]};
    float back[3];
    lock = intrinsicAngles(R, reversed, true, back);
    angles[0] = back[2];
    angles[1] = back[1];
    angles[2] = back[0];
  }
  if (locked != nullptr) *locked = lock ? 1 : 0;
  return 0;
}

}  // namespace

M3D_INTERNAL int m3dEulerSetIndexed(Matrix3D Matrix, int index, float a1, float a2, float a3,
                                    long mode) {
  return eulerSetBlock(Matrix, index, a1, a2, a3, mode);
}

extern "C" int matrix3DEulerSetChecked(Matrix3D Matrix, const char* sequence, float a1, float a2,
                                       float a3, long mode, char* message, size_t size) {
  return eulerSet(Matrix, sequence, a1, a2, a3, mode, m3dInto(message, size));
}

extern "C" void matrix3DEulerSet(Matrix3D Matrix, const char* sequence, float a1, float a2,
                                 float a3, long mode) {
  eulerSet(Matrix, sequence, a1, a2, a3, mode, m3dExiting());
}

extern "C" int matrix3DEulerGetChecked(Matrix3D Matrix, const char* sequence, float angles[3],
                                       char* message, size_t size) {
  return eulerGet(Matrix, sequence, angles, nullptr, m3dInto(message, size));
}

extern "C" void matrix3DEulerGet(Matrix3D Matrix, const char* sequence, float angles[3]) {
  eulerGet(Matrix, sequence, angles, nullptr, m3dExiting());
}

extern "C" int matrix3DEulerGetLockChecked(Matrix3D Matrix, const char* sequence, float angles[3],
                                           int* locked, char* message, size_t size) {
  return eulerGet(Matrix, sequence, angles, locked, m3dInto(message, size));
}

extern "C" const char* matrix3DGimbalLockWarning(void) {
  return "Gimbal lock detected: the third angle is set to 0, as it is not possible to tell "
         "the first and third apart";
}
