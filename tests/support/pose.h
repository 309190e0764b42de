// The stored pose the tool's tests read: a quarter turn about z (x to y),
// then a shift by (2, 0, 1), as the tool writes it.
#ifndef MATRIX3D_TEST_POSE_H
#define MATRIX3D_TEST_POSE_H

inline constexpr char kPose[] =
    "       0.000000       -1.000000        0.000000 \n"
    "       1.000000        0.000000        0.000000 \n"
    "       0.000000        0.000000        1.000000 \n"
    "       2.000000        0.000000        1.000000 ";

#endif
