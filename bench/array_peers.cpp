/*
 * Runs one 4x4 matrix over packed xyz points, or multiplies arrays of 4x4 matrices, with Eigen,
 * GLM and cglm. The functions share no state: each takes raw float pointers, views or copies them
 * as the library's own types, and writes to out. Points advance by 3 floats and matrices by 16.
 * The Many functions step through both inputs, while the Each functions keep the first matrix
 * fixed as a common parent.
 */
#include "array_peers.h"

#include <cglm/cglm.h>

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {
using ConstMat4 = Eigen::Map<const Eigen::Matrix4f>;
using ConstPoints = Eigen::Map<const Eigen::Matrix3Xf>;
using Points = Eigen::Map<Eigen::Matrix3Xf>;
}  // namespace

// The form the documentation gives: the top three rows of H times the
// points made homogeneous.
void eigenHomogeneousPoints(const float* m, const float* in, float* out, size_t n) {
  const Eigen::Matrix<float, 3, 4> top = ConstMat4(m).topRows<3>();
  // noalias lets Eigen write straight into out without a temporary, so in and out must not
  // overlap.
  Points(out, 3, n).noalias() = top * ConstPoints(in, 3, n).colwise().homogeneous();
}
// Linear part times the points, then the translation added to each column.
void eigenLinearPoints(const float* m, const float* in, float* out, size_t n) {
  const Eigen::Matrix3f a = ConstMat4(m).topLeftCorner<3, 3>();
  const Eigen::Vector3f t = ConstMat4(m).topRightCorner<3, 1>();
  Points o(out, 3, n);
  o.noalias() = a * ConstPoints(in, 3, n);
  // The translation can only be added once o holds the linear product, because the assignment
  // above overwrites each column.
  o.colwise() += t;
}
// An Affine3f applied to the point matrix.
void eigenAffinePoints(const float* m, const float* in, float* out, size_t n) {
  Eigen::Affine3f t;
  t.matrix() = ConstMat4(m);
  Points(out, 3, n).noalias() = t * ConstPoints(in, 3, n);
}

void glmMat4Points(const float* m, const float* in, float* out, size_t n) {
  const glm::mat4 h = glm::make_mat4(m);
  for (size_t i = 0; i < n; i++) {
    // With w = 1 the fourth column is added in full, and r.w is computed but not stored.
    const glm::vec4 r = h * glm::vec4(in[3 * i], in[3 * i + 1], in[3 * i + 2], 1.0f);
    out[3 * i] = r.x, out[3 * i + 1] = r.y, out[3 * i + 2] = r.z;
  }
}
void glmMat3Points(const float* m, const float* in, float* out, size_t n) {
  const glm::mat4 h = glm::make_mat4(m);
  const glm::mat3 a(h);
  // h[3] is the fourth column, floats 12 to 15 of m, and the vec3 keeps the first three as the
  // translation.
  const glm::vec3 t(h[3]);
  for (size_t i = 0; i < n; i++) {
    const glm::vec3 r = a * glm::make_vec3(in + 3 * i) + t;
    out[3 * i] = r.x, out[3 * i + 1] = r.y, out[3 * i + 2] = r.z;
  }
}
void cglmPoints(float* m, const float* in, float* out, size_t n) {
  for (size_t i = 0; i < n; i++) {
    // The 1.0f is the w given to each point. The const_cast only satisfies cglm's non-const
    // parameter, as the point is read and not written.
    glm_mat4_mulv3(reinterpret_cast<vec4*>(m), const_cast<float*>(in + 3 * i), 1.0f, out + 3 * i);
  }
}

void eigenMany(float* out, const float* a, const float* b, size_t n) {
  for (size_t i = 0; i < n; i++) {
    Eigen::Map<Eigen::Matrix4f>(out + 16 * i).noalias() =
        ConstMat4(a + 16 * i) * ConstMat4(b + 16 * i);
  }
}
void glmMany(float* out, const float* a, const float* b, size_t n) {
  for (size_t i = 0; i < n; i++) {
    *reinterpret_cast<glm::mat4*>(out + 16 * i) =
        glm::make_mat4(a + 16 * i) * glm::make_mat4(b + 16 * i);
  }
}
void cglmMany(float* out, float* a, float* b, size_t n) {
  for (size_t i = 0; i < n; i++) {
    glm_mat4_mul(reinterpret_cast<vec4*>(a + 16 * i), reinterpret_cast<vec4*>(b + 16 * i),
                 reinterpret_cast<vec4*>(out + 16 * i));
  }
}
void eigenEach(float* out, const float* a, const float* b, size_t n) {
  const Eigen::Matrix4f parent = ConstMat4(a);
  for (size_t i = 0; i < n; i++) {
    // parent is a copy held outside the loop, so only b and out advance.
    Eigen::Map<Eigen::Matrix4f>(out + 16 * i).noalias() = parent * ConstMat4(b + 16 * i);
  }
}
void glmEach(float* out, const float* a, const float* b, size_t n) {
  const glm::mat4 parent = glm::make_mat4(a);
  for (size_t i = 0; i < n; i++) {
    *reinterpret_cast<glm::mat4*>(out + 16 * i) = parent * glm::make_mat4(b + 16 * i);
  }
}
void cglmEach(float* out, float* a, float* b, size_t n) {
  for (size_t i = 0; i < n; i++) {
    // a has no 16 * i offset because all the products share it, so out must not overlap it.
    glm_mat4_mul(reinterpret_cast<vec4*>(a), reinterpret_cast<vec4*>(b + 16 * i),
                 reinterpret_cast<vec4*>(out + 16 * i));
  }
}
