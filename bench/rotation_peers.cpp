/*
 * Builds 4x4 rotation matrices with GLM and Eigen from an axis and angle, a quaternion or three
 * Euler angles. GLM yields a full matrix that is stored directly, while Eigen yields a 3x3 that
 * passes through store. The define must precede the GLM headers, because the gtx extension refuses
 * to compile without it.
 */
#define GLM_ENABLE_EXPERIMENTAL
#include "rotation_peers.h"

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace {

using Mat = Eigen::Map<Eigen::Matrix4f>;

void store(float* m, const Eigen::Matrix3f& r) {
  Mat out(m);
  // The identity comes first, so the corner assignment leaves a zero translation and the bottom
  // row 0 0 0 1.
  out.setIdentity();
  out.topLeftCorner<3, 3>() = r;
}

float radians(float degrees) { return degrees * (3.14159265358979f / 180.0f); }

}  // namespace

void glmRotate(float* m, float ax, float ay, float az, float degrees) {
  *reinterpret_cast<glm::mat4*>(m) =
      glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(ax, ay, az));
}
void eigenRotate(float* m, float ax, float ay, float az, float degrees) {
  // AngleAxisf expects a unit axis, hence the normalized call; glm::rotate does this itself.
  store(m, Eigen::AngleAxisf(radians(degrees), Eigen::Vector3f(ax, ay, az).normalized())
               .toRotationMatrix());
}

void glmQuaternion(float* m, float w, float x, float y, float z) {
  *reinterpret_cast<glm::mat4*>(m) = glm::mat4_cast(glm::quat(w, x, y, z));
}
void eigenQuaternion(float* m, float w, float x, float y, float z) {
  store(m, Eigen::Quaternionf(w, x, y, z).toRotationMatrix());
}

void glmEulerZYX(float* m, float a1, float a2, float a3) {
  *reinterpret_cast<glm::mat4*>(m) =
      glm::eulerAngleZYX(glm::radians(a1), glm::radians(a2), glm::radians(a3));
}
void eigenEulerZYX(float* m, float a1, float a2, float a3) {
  // The rightmost factor acts first, so a vector turns about x by a3, then y, then z.
  store(m, (Eigen::AngleAxisf(radians(a1), Eigen::Vector3f::UnitZ()) *
            Eigen::AngleAxisf(radians(a2), Eigen::Vector3f::UnitY()) *
            Eigen::AngleAxisf(radians(a3), Eigen::Vector3f::UnitX()))
               .toRotationMatrix());
}
