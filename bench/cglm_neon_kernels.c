/* cglm's header-inline NEON kernels as plain functions, for bench/neon_mca. */
#include <cglm/cglm.h>

void cglmProduct(mat4 a, mat4 b, mat4 d) { glm_mat4_mul(a, b, d); }
void cglmVector(mat4 m, vec4 v, vec4 d) { glm_mat4_mulv(m, v, d); }
void cglmInverse(mat4 m) { glm_inv_tr(m); }
