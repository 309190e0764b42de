// The peers' rotation constructors, compiled in their own translation unit
// and never inlined (as peers.h): a 4x4 matrix of 16 floats, column-major,
// the layout of Matrix3D. Angles in degrees, converted by the peer, as
// matrix3DRotationSet and matrix3DEulerSet take them.
#ifndef MATRIX3D_BENCH_ROTATION_PEERS_H
#define MATRIX3D_BENCH_ROTATION_PEERS_H

#include "peers.h"

// m := rotation by degrees about the axis (any length).
PEER_API void glmRotate(float* m, float ax, float ay, float az, float degrees);
PEER_API void eigenRotate(float* m, float ax, float ay, float az, float degrees);
// m := rotation of the unit quaternion, w first.
PEER_API void glmQuaternion(float* m, float w, float x, float y, float z);
PEER_API void eigenQuaternion(float* m, float w, float x, float y, float z);
// m := Rz(a1) Ry(a2) Rx(a3), degrees.
PEER_API void glmEulerZYX(float* m, float a1, float a2, float a3);
PEER_API void eigenEulerZYX(float* m, float a1, float a2, float a3);

#endif
