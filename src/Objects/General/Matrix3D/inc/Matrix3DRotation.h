/*
 * Matrix3DRotation.h - angles and rotations with the same bits everywhere;
 * included by Matrix3D.h.
 *
 * Sine and cosine are correctly rounded to the nearest float for every
 * float input (checked against MPFR on all 2^32 of them), computed with
 * integer and IEEE +, -, *, /, sqrt only: no call into the C library's
 * sinf or cosf, so every platform gives the same bits.
 */
#ifndef MATRIX3D_ROTATION_H
#define MATRIX3D_ROTATION_H

#ifdef __cplusplus
extern "C" {
#endif

/* Angles */

/*
 * Stores sin and cos of pi*degrees/180 in *s and *c, each rounded to the
 * nearest float from the exact value (the angle is reduced exactly, for
 * every finite input). Multiples of 90 give exactly 0 and +-1, 30 gives
 * *s = 0.5. Zeros as IEEE 754's sinPi and cosPi: the sine of a multiple of
 * 180 (and of -0) is a zero with the sign of degrees, the cosine of an odd
 * multiple of 90 is +0. A NaN gives itself (quieted) in both, +-inf the
 * NaN 0x7fc00000: the same bits on every platform. Under a rounding mode
 * the caller set (fesetround), the same bits too: the call rounds to
 * nearest and gives the caller its mode back; so do the functions below.
 */
extern MATRIX3D_API void matrix3DSinCos(float degrees, float* s, float* c);

/*
 * Stores sin and cos of radians in *s and *c, each rounded to the nearest
 * float from the exact value: the argument is reduced with 1/pi to enough
 * bits for every finite float, FLT_MAX included. sin(-0) is -0.
 * NaN and +-inf give NaN in both, as matrix3DSinCos does.
 */
extern MATRIX3D_API void matrix3DSinCosRadians(float radians, float* s, float* c);

/* Rotations */

/*
 * Sets the 3x3 block of Matrix to the rotation by `degrees` about the axis
 * (ax, ay, az), counter-clockwise seen from the axis' tip (the right-hand
 * rule). The axis need not be unit. The block is Rodrigues'
 * c I + s [u]x + (1 - c) u u^T for the exact unit axis u = a/|a| and the
 * exact sine s and cosine c of the angle, each entry the float nearest its
 * exact value (ties to even): an entry that is a float (0, +-1, +-1/2, ...)
 * comes out exactly, so 120 degrees about (1, 1, 1) is a permutation; no
 * entry is -0, and a NaN entry is the quiet NaN 0x7fc00000 (so are the NaN
 * results of every function below: the same bits on every platform). With
 * mode 1 the matrix is first reset to the identity; any other mode keeps
 * the translation and the fourth row. An infinite or NaN angle gives NaN in
 * the block. Ends the process if the axis is zero or has an infinite or NaN
 * component.
 */
extern MATRIX3D_API void matrix3DRotationSet(Matrix3D Matrix, float ax, float ay, float az,
                                             float degrees, long mode);

/*
 * The checked form of matrix3DRotationSet (Matrix3D.h says how checked
 * forms report): 1 when the axis is zero or has an infinite or NaN
 * component.
 */
extern MATRIX3D_API int matrix3DRotationSetChecked(Matrix3D Matrix, float ax, float ay, float az,
                                                   float degrees, long mode, char* message,
                                                   size_t size);

/*
 * matrix3DRotationSet with the angle in radians (the float's exact value).
 */
extern MATRIX3D_API void matrix3DRotationSetRadians(Matrix3D Matrix, float ax, float ay, float az,
                                                    float radians, long mode);

/* The checked form of matrix3DRotationSetRadians: 1 on the same axes. */
extern MATRIX3D_API int matrix3DRotationSetRadiansChecked(Matrix3D Matrix, float ax, float ay,
                                                          float az, float radians, long mode,
                                                          char* message, size_t size);

/*
 * Sets the 3x3 block of Matrix to the rotation of the rotation vector
 * (vx, vy, vz), scipy's rotvec: the rotation by |v| radians about v. |v| is
 * sqrt((vx*vx + vy*vy) + vz*vz) in double (the squares exact), rounded to
 * float, and the block is matrix3DRotationSetRadians' for the axis v and
 * that angle. The zero vector (either sign of zero) gives the identity
 * block. Against scipy's from_rotvec of the same floats, each entry is
 * within 2^-24 + ulp(|v|)/2: the axis-angle block's bound and the rounding
 * of the angle (3 * 2^-24 up to |v| = pi). Mode as in
 * matrix3DRotationSet. Ends the process if a component is infinite or NaN,
 * or |v| overflows a float (a component near FLT_MAX).
 */
extern MATRIX3D_API void matrix3DRotationVectorSet(Matrix3D Matrix, float vx, float vy, float vz,
                                                   long mode);

/* The checked form of matrix3DRotationVectorSet: 1 on the vectors it refuses. */
extern MATRIX3D_API int matrix3DRotationVectorSetChecked(Matrix3D Matrix, float vx, float vy,
                                                         float vz, long mode, char* message,
                                                         size_t size);

/*
 * matrix3DRotationVectorSet with |v| in degrees (scipy's
 * from_rotvec(v, degrees=True)): the block of matrix3DRotationSet.
 */
extern MATRIX3D_API void matrix3DRotationVectorSetDegrees(Matrix3D Matrix, float vx, float vy,
                                                          float vz, long mode);

/* The checked form of matrix3DRotationVectorSetDegrees: 1 on the same vectors. */
extern MATRIX3D_API int matrix3DRotationVectorSetDegreesChecked(Matrix3D Matrix, float vx, float vy,
                                                                float vz, long mode, char* message,
                                                                size_t size);

/*
 * Sets the 3x3 block of Matrix to the rotation of the quaternion
 * w + xi + yj + zk, w first. It need not be unit: with n = w*w + x*x + y*y +
 * z*z, entry (0,0) is ((w*w + x*x) - (y*y + z*z)) / n, entry (0,1) is
 * 2(x*y - w*z) / n and so on, each the float nearest its exact value (ties
 * to even), at any length from denormal components to near FLT_MAX. So
 * (cos 45, 0, 0, sin 45) in floats is an exact quarter turn about z,
 * (1, 1, 1, 1) a permutation, and no entry is -0. Mode as in
 * matrix3DRotationSet. Ends the process if the quaternion is zero or has an
 * infinite or NaN component.
 */
extern MATRIX3D_API void matrix3DQuaternionSet(Matrix3D Matrix, float w, float x, float y, float z,
                                               long mode);

/*
 * The checked form of matrix3DQuaternionSet: 1 when the quaternion is zero
 * or has an infinite or NaN component.
 */
extern MATRIX3D_API int matrix3DQuaternionSetChecked(Matrix3D Matrix, float w, float x, float y,
                                                     float z, long mode, char* message,
                                                     size_t size);

/*
 * Stores in q the unit quaternion of the rotation block of Matrix, w first:
 * q = {w, x, y, z} with w >= 0 (at a half turn, w = 0 and the first
 * non-zero of x, y, z is positive). Shepperd's method, in double: the
 * largest of 4w^2, 4x^2, 4y^2, 4z^2 comes from the diagonal (ties: w, x, y,
 * z first) and the others from the off-diagonal sums and differences, so
 * it is as accurate near 180 degrees as near 0; then the result is
 * normalised and rounded to float. For a rotation block made by
 * matrix3DQuaternionSet the round trip is within 2^-23 of the unit input
 * (to its sign). A block that is not a rotation gives the quaternion of
 * the same formulas (no check).
 */
extern MATRIX3D_API void matrix3DQuaternionGet(Matrix3D Matrix, float q[4]);

/*
 * Sets the 3x3 block of Matrix to the rotation of three Euler angles in
 * degrees, in scipy's convention: `sequence` is three axis letters, upper
 * case for intrinsic rotations (about the axes as they turn: "ZYX" is
 * R = Rz(a1) Ry(a2) Rx(a3)), lower case for extrinsic ones (about the fixed
 * axes: "xyz" is R = Rz(a3) Ry(a2) Rx(a1), the same as "ZYX" with a3, a2,
 * a1). Any of the six Tait-Bryan sequences (three different axes, "XYZ")
 * and six proper Euler sequences (first and last the same, "ZXZ"). Each
 * entry is the float nearest the exact entry of the product of the three
 * elementary rotations (angles exactly pi*degrees/180; ties to even), so
 * that one exactly 0, +-1/2 or +-1, composite turns included, is that; no
 * entry is -0. An infinite or NaN angle gives NaN wherever its sine or
 * cosine enters. Mode as in matrix3DRotationSet. Ends the process on a NULL or
 * unknown sequence (not three letters of x, y, z all of one case, or an
 * axis the same as the one before it).
 */
extern MATRIX3D_API void matrix3DEulerSet(Matrix3D Matrix, const char* sequence, float a1, float a2,
                                          float a3, long mode);

/* The checked form of matrix3DEulerSet: 1 on a NULL or unknown sequence. */
extern MATRIX3D_API int matrix3DEulerSetChecked(Matrix3D Matrix, const char* sequence, float a1,
                                                float a2, float a3, long mode, char* message,
                                                size_t size);

/*
 * Stores in angles the Euler angles in degrees of the rotation block of
 * Matrix for `sequence` (as in matrix3DEulerSet), in scipy's ranges: the
 * first and third in (-180, 180] (a half turn is +180, never -180), the
 * second in [-90, 90] for Tait-Bryan sequences and [0, 180] for proper
 * Euler ones. At gimbal lock (the second angle within 1e-7 radians of
 * +-90, or of 0 or 180) the first two cannot be told from the third: as
 * scipy does, the third angle is 0 and the first takes the whole turn, so
 * the angles still give the rotation back. Computed in double with the library's arctangent; no
 * angle is -0. Ends the process on a NULL or unknown sequence.
 */
extern MATRIX3D_API void matrix3DEulerGet(Matrix3D Matrix, const char* sequence, float angles[3]);

/*
 * The checked form of matrix3DEulerGet: 1 on a NULL or unknown sequence,
 * angles left as they were.
 */
extern MATRIX3D_API int matrix3DEulerGetChecked(Matrix3D Matrix, const char* sequence,
                                                float angles[3], char* message, size_t size);

/*
 * matrix3DEulerGetChecked that also says whether the rotation is at gimbal
 * lock: *locked (if locked is not NULL) is 1 when the third angle was set
 * to 0 for it, else 0; left as it was when the sequence is refused. For a
 * caller that warns there, as scipy's as_euler does, with
 * matrix3DGimbalLockWarning().
 */
extern MATRIX3D_API int matrix3DEulerGetLockChecked(Matrix3D Matrix, const char* sequence,
                                                    float angles[3], int* locked, char* message,
                                                    size_t size);

/*
 * The line to warn with at gimbal lock (a static string, no newline):
 * the bindings' warning, so that none of them words it.
 */
extern MATRIX3D_API const char* matrix3DGimbalLockWarning(void);

/*
 * Sets out to the transform a fraction t of the way from A to B: the
 * rotation by spherical linear interpolation of A's and B's quaternions
 * (matrix3DQuaternionGet, w first) along the shorter arc, the translation
 * as a + t (b - a) in double, rounded once. out is reset first (fourth row
 * 0 0 0 1); it may be A or B. t = 0 gives A's translation exactly and A's
 * rotation block through the quaternion round trip (matrix3DQuaternionGet
 * then matrix3DQuaternionSet: within 2^-22 of each entry for a rotation
 * block); t = 1 likewise B's. What does not move is kept: a block the same
 * in A and B (bit for bit) is A's for every finite t, and so is a
 * translation coordinate, so A with itself gives A. Every finite t is
 * taken: outside [0, 1] it extrapolates along the same arc (the angle
 * reduced by whole turns, so it never overflows) and the same line. An
 * infinite or NaN t gives NaN.
 */
extern MATRIX3D_API void matrix3DInterpolate(Matrix3D out, Matrix3D A, Matrix3D B, float t);

/*
 * matrix3DInterpolate for callers that take t from a user: returns 1, out
 * left as it was, when t is infinite or NaN (where matrix3DInterpolate
 * gives NaN), with the message "Fraction t (inf) is not finite: in
 * matrix3DInterpolate" (t as printf's %g writes it); else 0 with out set.
 */
extern MATRIX3D_API int matrix3DInterpolateChecked(Matrix3D out, Matrix3D A, Matrix3D B, float t,
                                                   char* message, size_t size);

/*
 * Replaces the 3x3 block of Matrix by the rotation nearest to it (the
 * orthogonal factor of its polar decomposition), for a block that drifted
 * from a rotation over many products: ten Newton iterations
 * X := (g X + X^-T / g) / 2 with Higham's scaling g = (|X^-1| / |X|)^(1/2)
 * (Frobenius norms), in double, on the block divided by its largest
 * magnitude, then rounded to float. The translation and the fourth row are
 * kept. Ends the process if the block has an infinite or NaN entry or a
 * determinant that is not positive (a reflection or a singular block has
 * no nearest rotation of this kind), or is singular to single precision:
 * its condition number |X| |X^-1| (Frobenius norms, in double) reaches
 * 2^24, so that half an ulp of change in its entries may make it singular.
 */
extern MATRIX3D_API void matrix3DOrthonormalize(Matrix3D Matrix);

/* The checked form of matrix3DOrthonormalize: 1 on the blocks it refuses. */
extern MATRIX3D_API int matrix3DOrthonormalizeChecked(Matrix3D Matrix, char* message, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* MATRIX3D_ROTATION_H */
