/*
 * Multiplies, transforms and inverts 4x4 float matrices in place with Eigen, GLM and cglm, and
 * writes or reads them as text through stdio. The functions keep no state and overwrite one of
 * their arguments, so the Eigen and GLM versions finish the result in a local before storing it.
 * The cglm versions pass the same pointer as input and destination. The text holds the 3x3 part by
 * rows and then the translation, and the reader expects that order.
 */
#include "peers.h"

#include <cglm/call.h>
#include <cglm/cglm.h>

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <cstdlib>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

using Mat = Eigen::Map<Eigen::Matrix4f>;
using ConstMat = Eigen::Map<const Eigen::Matrix4f>;

void eigenMultiply(float* a, const float* b) {
  Eigen::Matrix4f p = ConstMat(a) * ConstMat(b);
  Mat out(a);
  out = p;
}
void glmMultiply(float* a, const float* b) {
  glm::mat4 p = glm::make_mat4(a) * glm::make_mat4(b);
  *reinterpret_cast<glm::mat4*>(a) = p;
}
void cglmMultiply(float* a, float* b) {
  // cglm permits the destination to be one of the operands, so no temporary is needed here.
  glmc_mat4_mul(reinterpret_cast<vec4*>(a), reinterpret_cast<vec4*>(b), reinterpret_cast<vec4*>(a));
}

void cglmInlineMultiply(float* a, float* b) {
  glm_mat4_mul(reinterpret_cast<vec4*>(a), reinterpret_cast<vec4*>(b), reinterpret_cast<vec4*>(a));
}

void eigenMultiplyInv(const float* a, float* b) {
  Eigen::Matrix4f p = ConstMat(a) * ConstMat(b);
  Mat out(b);
  out = p;
}
void glmMultiplyInv(const float* a, float* b) {
  glm::mat4 p = glm::make_mat4(a) * glm::make_mat4(b);
  *reinterpret_cast<glm::mat4*>(b) = p;
}
void cglmMultiplyInv(float* a, float* b) {
  glmc_mat4_mul(reinterpret_cast<vec4*>(a), reinterpret_cast<vec4*>(b), reinterpret_cast<vec4*>(b));
}

void cglmInlineMultiplyInv(float* a, float* b) {
  glm_mat4_mul(reinterpret_cast<vec4*>(a), reinterpret_cast<vec4*>(b), reinterpret_cast<vec4*>(b));
}

void eigenMultiplyVector(float* v, const float* m) {
  // r holds all four components before v changes, since each of them depends on the whole old v.
  Eigen::Vector4f r = ConstMat(m) * Eigen::Map<const Eigen::Vector4f>(v);
  Eigen::Map<Eigen::Vector4f> out(v);
  out = r;
}
void glmMultiplyVector(float* v, const float* m) {
  glm::vec4 r = glm::make_mat4(m) * glm::make_vec4(v);
  *reinterpret_cast<glm::vec4*>(v) = r;
}
void cglmMultiplyVector(float* v, float* m) { glmc_mat4_mulv(reinterpret_cast<vec4*>(m), v, v); }
void cglmInlineMultiplyVector(float* v, float* m) {
  glm_mat4_mulv(reinterpret_cast<vec4*>(m), v, v);
}

void eigenInverse(float* m) {
  Eigen::Isometry3f t;
  t.matrix() = ConstMat(m);
  Mat out(m);
  // The Isometry hint inverts by transposing the rotation and turning back the negated
  // translation, which holds only for rigid matrices.
  out = t.inverse(Eigen::Isometry).matrix();
}
void cglmInverse(float* m) { glmc_inv_tr(reinterpret_cast<vec4*>(m)); }
void cglmInlineInverse(float* m) { glm_inv_tr(reinterpret_cast<vec4*>(m)); }

void mallocFreePair(unsigned long n) {
  // The volatile pointer stops the compiler from removing the unused malloc and free pair.
  void* volatile p = std::malloc(n * sizeof(float));
  std::free(p);
}

void stdioFileWrite(FILE* fpt, const float* m) {
  std::fseek(fpt, 0L, SEEK_SET);
  for (int i = 0; i < 3; i++) {
    // Row i of H lies at m[i], m[4 + i] and m[8 + i], so the text is the transpose of the memory
    // order.
    for (int k = 0; k < 3; k++) std::fprintf(fpt, "%15.6f ", static_cast<double>(m[4 * k + i]));
    std::fputc('\n', fpt);
  }
  for (int k = 0; k < 3; k++) std::fprintf(fpt, "%15.6f ", static_cast<double>(m[12 + k]));
}

void stdioFileWriteNineDigits(FILE* fpt, const float* m) {
  std::fseek(fpt, 0L, SEEK_SET);
  for (int i = 0; i < 3; i++) {
    // Nine significant digits identify any float: 1e-7f prints as 1.00000001e-07, where six
    // decimals would give 0.000000.
    for (int k = 0; k < 3; k++) std::fprintf(fpt, "%15.9g ", static_cast<double>(m[4 * k + i]));
    std::fputc('\n', fpt);
  }
  for (int k = 0; k < 3; k++) std::fprintf(fpt, "%15.9g ", static_cast<double>(m[12 + k]));
}

void stdioFileRead(FILE* fpt, float* m) {
  std::fseek(fpt, 0L, SEEK_SET);
  // The file holds 12 of the 16 values, so the identity supplies the bottom row 0 0 0 1.
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) m[4 * r + c] = (r == c) ? 1.0f : 0.0f;
  for (int i = 0; i < 3; i++) {
    if (std::fscanf(fpt, "%f %f %f", &m[i], &m[4 + i], &m[8 + i]) != 3) std::exit(1);
  }
  if (std::fscanf(fpt, "%f %f %f", &m[12], &m[13], &m[14]) != 3) std::exit(1);
}
