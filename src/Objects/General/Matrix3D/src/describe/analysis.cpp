// The analysis behind `matrix3d describe`: determinant, distance from
// orthonormal, and the rotation as a quaternion and as axis and angle.
#include <cmath>
#include <cstring>

#include "describe/record.h"
#include "errors/refusal.h"
#include "fp/default_env.h"
#include "trig/inverse.h"

namespace {

// A unit quaternion from a rotation matrix by Shepperd's method: of the four
// squares 4w^2, 4x^2, 4y^2, 4z^2, which sum to 4, the largest is computed from
// the diagonal and the other components from the off-diagonal sums and
// differences divided by it. So no component comes from a square root of a
// small, cancelled number: exact near 0 degrees, where x, y, z are small, and
// near 180, where w is.
void quaternionFromRotation(const double a[3][3], double q[4]) {
  const double trace = a[0][0] + a[1][1] + a[2][2];
  double w, x, y, z;
  if (trace >= a[0][0] && trace >= a[1][1] && trace >= a[2][2]) {
    w = 0.5 * std::sqrt(1 + trace);
    const double f = 0.25 / w;
    x = (a[2][1] - a[1][2]) * f;
    y = (a[0][2] - a[2][0]) * f;
    z = (a[1][0] - a[0][1]) * f;
  } else if (a[0][0] >= a[1][1] && a[0][0] >= a[2][2]) {
    x = 0.5 * std::sqrt(1 + a[0][0] - a[1][1] - a[2][2]);
    const double f = 0.25 / x;
    w = (a[2][1] - a[1][2]) * f;
    y = (a[0][1] + a[1][0]) * f;
    z = (a[0][2] + a[2][0]) * f;
  } else if (a[1][1] >= a[2][2]) {
    y = 0.5 * std::sqrt(1 - a[0][0] + a[1][1] - a[2][2]);
    const double f = 0.25 / y;
    w = (a[0][2] - a[2][0]) * f;
    x = (a[0][1] + a[1][0]) * f;
    z = (a[1][2] + a[2][1]) * f;
  } else {
    z = 0.5 * std::sqrt(1 - a[0][0] - a[1][1] + a[2][2]);
    const double f = 0.25 / z;
    w = (a[1][0] - a[0][1]) * f;
    x = (a[0][2] + a[2][0]) * f;
    y = (a[1][2] + a[2][1]) * f;
  }
  // A is orthonormal only within the tolerance: make the quaternion unit.
  const double norm = std::sqrt(w * w + x * x + y * y + z * z);
  // q and -q are the same rotation; w >= 0 gives the angle in [0, 180].
  const double sign = w < 0 ? -1.0 : 1.0;
  q[0] = sign * w / norm;
  q[1] = sign * x / norm;
  q[2] = sign * y / norm;
  q[3] = sign * z / norm;
  if (q[0] == 0) {
    // A half turn: axis and its opposite are the same; take the one whose
    // first non-zero component is positive.
    const int first = q[1] != 0 ? 1 : q[2] != 0 ? 2 : 3;
    if (q[first] < 0)
      for (int k = 1; k < 4; k++) q[k] = -q[k];
  }
  for (int k = 0; k < 4; k++) q[k] += 0.0;  // no -0 in the report
}

bool allFinite(const Matrix3D m) {
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 3; i++)
      if (!std::isfinite(m[j][i])) return false;
  return true;
}

}  // namespace

TransformShape shapeOf(const Matrix3D m) {
  TransformShape s = {};
  double a[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) a[i][j] = m[j][i];

  s.determinant = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                  a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                  a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  s.orthonormalDistance = 0;
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      const double dot = a[0][i] * a[0][j] + a[1][i] * a[1][j] + a[2][i] * a[2][j];
      const double off = std::fabs(dot - (i == j ? 1.0 : 0.0));
      // A NaN, once there, stays: such a matrix is never "rigid".
      if (!(off <= s.orthonormalDistance) && !std::isnan(s.orthonormalDistance))
        s.orthonormalDistance = off;
    }
  }

  const bool orthonormal = s.orthonormalDistance <= kOrthonormalTolerance;
  s.isRotation = orthonormal && s.determinant > 0;
  if (!allFinite(m))
    s.verdict = Verdict::kNotFinite;
  else if (!orthonormal)
    s.verdict = Verdict::kNotRigid;
  else
    s.verdict = s.isRotation ? Verdict::kRigid : Verdict::kRigidWithReflection;
  return s;
}

BlockWords blockWordsOf(const Matrix3D m) {
  BlockWords w = {};
  double column[3][3];  // column i of A is m[i][0..2]
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) column[i][k] = m[i][k];
  double gram[3][3];  // their dot products, as shapeOf makes them
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      gram[i][j] =
          column[i][0] * column[j][0] + column[i][1] * column[j][1] + column[i][2] * column[j][2];
  // A = Q R with R upper triangular, from R^T R = gram (Cholesky): its
  // diagonal scales, the rest shears, so that a shear alone is not scaled.
  double r[3][3] = {};
  for (int i = 0; i < 3; i++) {
    double pivot = gram[i][i];
    for (int k = 0; k < i; k++) pivot -= r[k][i] * r[k][i];
    w.scaled |= std::fabs(pivot - 1) > kOrthonormalTolerance;
    r[i][i] = pivot > 0 ? std::sqrt(pivot) : 0;
    for (int j = i + 1; j < 3; j++) {
      double v = gram[i][j];
      for (int k = 0; k < i; k++) v -= r[k][i] * r[k][j];
      r[i][j] = r[i][i] > 0 ? v / r[i][i] : 0;
    }
  }
  // Sheared: two columns off perpendicular, by the cosine of their angle.
  for (int i = 0; i < 3; i++)
    for (int j = i + 1; j < 3; j++)
      w.sheared |=
          std::fabs(gram[i][j]) > kOrthonormalTolerance * std::sqrt(gram[i][i] * gram[j][j]);
  const TransformShape shape = shapeOf(m);
  w.mirrored = shape.determinant < 0;
  // Just past the tolerance both tests may pass a block that the verdict
  // does not: it is still named.
  if (shape.verdict == Verdict::kNotRigid && !w.scaled && !w.sheared) w.scaled = true;
  return w;
}

TransformDescription describeTransform(const Matrix3D m) {
  TransformDescription d = {};
  double a[3][3];
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) a[i][j] = m[j][i];
    d.translation[i] = m[3][i];
  }
  const TransformShape s = shapeOf(m);
  d.determinant = s.determinant;
  d.orthonormalDistance = s.orthonormalDistance;
  d.verdict = s.verdict;
  d.isRotation = s.isRotation;

  if (d.isRotation) {
    quaternionFromRotation(a, d.quaternion);
    const double* v = d.quaternion + 1;
    const double sine = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);  // sin(angle / 2)
    // atan2 keeps the precision of both ends, where acos(w) or
    // acos((trace - 1) / 2) would lose half the digits. The library's, in
    // float (relative error 2^-24), so that every platform prints the same.
    d.angleDegrees =
        2.0 * m3dAtan2Degrees(static_cast<float>(sine), static_cast<float>(d.quaternion[0]));
    for (int k = 0; k < 3; k++) d.axis[k] = sine > 0 ? v[k] / sine : 0.0;
  }
  return d;
}

void addEulerAngles(const Matrix3D m, const char* sequence, TransformDescription* d) {
  EulerAngles e = {};
  std::memcpy(e.sequence, sequence, 3);
  // matrix3DEulerGet takes a non-const matrix but does not change it.
  Matrix3D copy;
  std::memcpy(copy, m, sizeof copy);
  matrix3DEulerGet(copy, e.sequence, e.degrees);
  d->euler.push_back(e);
}

const char* verdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kRigid:
      return "rigid";
    case Verdict::kRigidWithReflection:
      return "rigid with reflection";
    case Verdict::kNotRigid:
      return "not rigid (scale or shear): invert gives the general inverse";
    case Verdict::kNotFinite:
      break;
  }
  return "not rigid (infinite or NaN numbers): invert refuses it";
}

namespace {

// The refusal of the first Euler sequence that matrix3DEulerGetChecked
// refuses, or 0.
int sequencesRefused(Matrix3D Matrix, const char* const* sequences, size_t count,
                     m3dRefusal refusal) {
  for (size_t n = 0; n < count; n++) {
    float angles[3];
    char why[MATRIX3D_MESSAGE_SIZE];
    if (matrix3DEulerGetChecked(Matrix, sequences[n], angles, why, sizeof why) != 0)
      return m3dRefuse(refusal, "%s", why);
  }
  return 0;
}

// The lines of Matrix with the Euler angles of sequences (all known):
// nothing is allocated, so that no caller meets a failed allocation. The
// caller rounds to nearest.
void appendLines(m3dTextOut& out, Matrix3D Matrix, const char* const* sequences, size_t count) {
  const TransformDescription d = describeTransform(Matrix);
  appendHead(out, d);
  for (size_t n = 0; n < count; n++) {
    EulerAngles e = {};
    std::memcpy(e.sequence, sequences[n], 4);
    matrix3DEulerGet(Matrix, e.sequence, e.degrees);
    appendEulerLine(out, d, e);
  }
  appendTail(out, d);
}

}  // namespace

void writeDescription(FILE* out, const TransformDescription& d) {
  m3dTextOut stream = {nullptr, 0, 0, out};
  appendDescription(stream, d);
}

extern "C" void matrix3DDescriptionGet(Matrix3D Matrix, matrix3DDescription* description) {
  const m3dNearestRounding nearest;
  const TransformDescription d = describeTransform(Matrix);
  for (int k = 0; k < 3; k++) description->translation[k] = d.translation[k];
  description->determinant = d.determinant;
  description->orthonormalDistance = d.orthonormalDistance;
  description->verdict = static_cast<int>(d.verdict);
  description->isRotation = d.isRotation ? 1 : 0;
  for (int k = 0; k < 4; k++) description->quaternion[k] = d.quaternion[k];
  description->angleDegrees = d.angleDegrees;
  for (int k = 0; k < 3; k++) description->axis[k] = d.axis[k];
}

extern "C" const char* matrix3DVerdictText(int verdict) {
  return verdictText(static_cast<Verdict>(verdict));
}

extern "C" int matrix3DDescribeChecked(Matrix3D Matrix, const char* const* sequences, size_t count,
                                       char* text, size_t size, size_t* length, char* message,
                                       size_t messageSize) {
  // The analysis and the printing of its numbers alike round to nearest.
  const m3dNearestRounding nearest;
  const m3dRefusal refusal = m3dInto(message, messageSize);
  if (size > 0) text[0] = '\0';
  if (length != nullptr) *length = 0;
  if (sequencesRefused(Matrix, sequences, count, refusal)) return 1;
  m3dTextOut out = {text, size, 0, nullptr};
  appendLines(out, Matrix, sequences, count);
  if (length != nullptr) *length = out.length;
  return 0;
}

extern "C" void matrix3DDescribe(FILE* fpt, Matrix3D Matrix, const char* const* sequences,
                                 size_t count) {
  const m3dNearestRounding nearest;
  sequencesRefused(Matrix, sequences, count, m3dExiting());
  m3dTextOut out = {nullptr, 0, 0, fpt};
  appendLines(out, Matrix, sequences, count);
}
