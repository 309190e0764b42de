/* cglm's header-inline NEON kernels as plain functions, for bench/neon_mca. */
#include <cglm/cglm.h>

void cglmProduct(mat4 a, mat4 b, mat4 d) { glm_mat4_mul(a, b, d); }
void cglmVector(mat4 m, vec4 v, vec4 d) { glm_mat4_mulv(m, v, d); }
void cglmInverse(mat4 m) { glm_inv_tr(m); }
/* A point array through glm_mat4_mulv3, one point per turn of the loop. */
void cglmPoints(mat4 m, const float* in, float* out, unsigned long n) {
  for (unsigned long i = 0; i < n; i++) glm_mat4_mulv3(m, (float*)in + 3 * i, 1.0f, out + 3 * i);
}
