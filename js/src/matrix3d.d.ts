// matrix3d: exact single-precision 3-D affine transforms, the C library
// built to WebAssembly. Every result has the bits the native library gives.
//
// Storage order (toArray, new Transform, composeMany): 16 floats in
// column-major order, as WebGL and gl-matrix: element 4c + r is row r,
// column c of the homogeneous 4x4 matrix H; the translation is 12..14.

/** The package's version, the C library's. */
export declare const version: string;

/** Resolves once the WebAssembly module has started: await it once before any call. */
export declare const ready: Promise<void>;

/** A refusal of the library (a malformed matrix file or 4x4 text, a zero or non-finite axis or quaternion, an unknown Euler sequence, a fraction that is not finite, a block orthonormalize cannot take, a pose, point or view toSVG cannot draw), with the C library's message. */
export declare class Matrix3DError extends Error {
  constructor(message: string);
}

/** 16 numbers in column-major order. */
export type Elements = ArrayLike<number>;

/** What toSVG draws besides the pose: the oblique view's turn and a point set. */
export interface DrawOptions {
  /** Degrees about z (the library's default: 30). */
  azimuth?: number;
  /** Degrees above the xy plane (the library's default: 20). */
  elevation?: number;
  /** x y z triples, drawn before and after the pose (subsampled, their bounding box always). */
  points?: Float32Array | ArrayLike<number>;
}

/** The picture of a chain of poses, in order, each drawn as it is and their origins joined (`matrix3d draw FILE...`); options as toSVG's, the points drawn before and after the last pose. */
export declare function drawSVG(transforms: Iterable<Transform>, options?: DrawOptions): string;

/** The oblique view toSVG draws when none is asked for: { azimuth, elevation } in degrees (a new object). */
export declare function defaultView(): { azimuth: number; elevation: number };

/** Three numbers: an axis (x, y, z), a rotation vector or three Euler angles. */
export type Three = ArrayLike<number>;

/**
 * A 3-D affine transform y = A.x + b, immutable: every call returns a new Transform.
 * The names are shared with the Python package in camelCase (docs/vocabulary.md);
 * the older names are kept, each giving what its new name gives.
 */
export declare class Transform {
  /** From 16 numbers in column-major order (a Float32Array's bits are kept); none: the identity. */
  constructor(elements?: Elements);
  static identity(): Transform;
  /** The pure translation by (x, y, z). */
  static translation(x: number, y: number, z: number): Transform;
  /** The identity with the 3x3 linear part given row by row: 9 numbers (row major) or 3 rows of 3. */
  static fromRotationMatrix(rows: ArrayLike<number> | ArrayLike<ArrayLike<number>>): Transform;
  /** The rotation by `degrees` about the axis [x, y, z] (any length, not zero), counter-clockwise seen from its tip; throws Matrix3DError on an axis the library refuses. */
  static fromAxisAngle(axis: Three, degrees: number): Transform;
  /** The same with the angle in radians. */
  static fromAxisAngleRadians(axis: Three, radians: number): Transform;
  /** The rotation of the quaternion w + xi + yj + zk, w first (any length, not zero). */
  static fromQuaternion(w: number, x: number, y: number, z: number): Transform;
  /** The rotation of a rotation vector (scipy's rotvec): by its length in radians, or in degrees with { degrees: true }, about it; the zero vector is the identity; throws Matrix3DError on a vector the library refuses (not finite, longer than a float). */
  static fromRotvec(v: Three, options?: { degrees?: boolean }): Transform;
  /** Euler angles in degrees, an array of three or three numbers, scipy's convention: "ZYX" intrinsic (upper case), "xyz" extrinsic (lower case); throws Matrix3DError on a sequence the library refuses. */
  static fromEuler(sequence: string, angles: Three): Transform;
  static fromEuler(sequence: string, a1: number, a2: number, a3: number): Transform;
  /** The transform of a matrix file's text (as toText() writes it); throws Matrix3DError if malformed, or if it is a 4x4 matrix row by row (read that with fromHomogeneousText). */
  static fromText(text: string): Transform;
  /** The transform of a 4x4 homogeneous matrix written row by row (16 numbers, the last row 0 0 0 1), as PDAL, Open3D, CloudCompare and numpy's savetxt write it; throws Matrix3DError on anything else. */
  static fromHomogeneousText(text: string): Transform;
  /** The older name of fromAxisAngle, the axis as three numbers. */
  static rotation(ax: number, ay: number, az: number, degrees: number): Transform;
  /** The older name of fromAxisAngleRadians, the axis as three numbers. */
  static rotationRadians(ax: number, ay: number, az: number, radians: number): Transform;
  /** The older name of fromText (its refusal of a 4x4 text names parseHomogeneous). */
  static parse(text: string): Transform;
  /** The older name of fromHomogeneousText. */
  static parseHomogeneous(text: string): Transform;

  /** This transform with its translation set to (x, y, z). */
  withTranslation(x: number, y: number, z: number): Transform;
  /** This transform with its linear part replaced by a rotation (as the static constructors make them), its translation kept. */
  withAxisAngle(axis: Three, degrees: number): Transform;
  withAxisAngleRadians(axis: Three, radians: number): Transform;
  withQuaternion(w: number, x: number, y: number, z: number): Transform;
  withEuler(sequence: string, angles: Three): Transform;
  withEuler(sequence: string, a1: number, a2: number, a3: number): Transform;
  withRotvec(v: Three, options?: { degrees?: boolean }): Transform;
  /** The older name of withAxisAngle, the axis as three numbers. */
  withRotation(ax: number, ay: number, az: number, degrees: number): Transform;
  /** The older name of withAxisAngleRadians, the axis as three numbers. */
  withRotationRadians(ax: number, ay: number, az: number, radians: number): Transform;
  /** H(this).H(b): b applies first, then this. */
  multiply(b: Transform): Transform;
  /** H(a).H(this): this applies first, then a. */
  premultiply(a: Transform): Transform;
  /**
   * The inverse: the rigid inverse's bits for a rotation (describe()'s
   * verdict "rigid"), the general inverse's for any other linear part.
   * Throws a Matrix3DError on a block that is not finite or is singular.
   */
  inverse(): Transform;
  /** H.v for v = (x, y, z, w): w = 1 a point, 0 a direction. */
  applyVector(v: ArrayLike<number>): Float32Array;
  /** The image of the point (x, y, z). */
  applyPoint(x: number, y: number, z: number): Float32Array;
  /** The unit quaternion of the rotation, w first (w >= 0): [w, x, y, z]. */
  asQuaternion(): Float32Array;
  /** The Euler angles in degrees for a sequence (as fromEuler), in scipy's ranges (a half turn is +180, never -180); at gimbal lock the third is 0. */
  asEuler(sequence: string): Float32Array;
  /** Whether the rotation is at gimbal lock for a sequence: where asEuler sets the third angle to 0 (and scipy warns). */
  gimbalLock(sequence: string): boolean;
  /** The older name of asQuaternion. */
  quaternion(): Float32Array;
  /** The older name of asEuler. */
  euler(sequence: string): Float32Array;
  /** A fraction t of the way from this to b: rotation by slerp (shorter arc), translation linearly; throws Matrix3DError on a t that is not finite. */
  interpolate(b: Transform, t: number): Transform;
  /** The nearest rotation to the linear part, the translation kept; throws Matrix3DError on a non-finite block, one of determinant <= 0, or one singular to single precision. */
  orthonormalize(): Transform;
  /** What this transform is, as `matrix3d describe` prints it, with a line for each Euler sequence of euler (a name or an array of them). */
  describe(euler?: string | Iterable<string>): string;
  /**
   * The picture of this pose as an SVG, the bytes `matrix3d draw` writes: the world's and the pose's axes,
   * the unit cube before and after, an oblique view turned by azimuth and elevation (degrees; the library's
   * view by default) and the top, front and side views, the caption in one line; points (x y z triples)
   * drawn before and after. Throws Matrix3DError on a pose or view the library cannot draw.
   */
  toSVG(options?: DrawOptions): string;
  /** A copy of the 16 floats, column-major. */
  toArray(): Float32Array;
  /** The matrix file: four lines of three numbers, no final newline; without loss, or with { exact: false } six decimals ("%15.6f ") always. */
  toText(options?: { exact?: boolean }): string;
  /** The 4x4 text fromHomogeneousText reads: H row by row, four lines of four numbers each ended by a newline, every float kept. */
  toHomogeneousText(): string;
  /** The matrix file with six decimals a number: toText({ exact: false }). */
  toString(): string;
  /** The older name of toText(). */
  toExactString(): string;
  /** The older name of toHomogeneousText. */
  toHomogeneousString(): string;
}

/** The five-line description of the matrix file format. */
export declare function fileFormat(): string;
/** The library's line for gimbal lock (scipy's as_euler warns with such a line), for a caller that warns where gimbalLock() is true. */
export declare function gimbalLockWarning(): string;
/** [sin, cos] of an angle in degrees, correctly rounded floats (sin 30 = 0.5, cos 90 = +0). */
export declare function sinCos(degrees: number): Float32Array;
/** [sin, cos] of an angle in radians, correctly rounded floats. */
export declare function sinCosRadians(radians: number): Float32Array;

/**
 * A Float32Array in the module's memory: the array calls map it where it is, without copies.
 * Take `array` again after anything that may grow the module's memory (new ModuleArray,
 * the text readers, and describe or a call with an Euler sequence when their text is long): views
 * taken before are then detached.
 *
 * Lifetime: free() gives the memory back at once. A ModuleArray never freed gives it back
 * after the engine collects it, once neither it nor a view from `array` is reachable (a
 * subarray of such a view does not keep it); the engine chooses when, so free() what you
 * are done with when memory matters.
 */
export declare class ModuleArray {
  /** Zeroed floats; throws RangeError on a length that is not a whole number, or more than the module's memory can hold. */
  constructor(length: number);
  readonly length: number;
  /** A view on the floats for the module's memory as it is now; it keeps this ModuleArray alive. */
  readonly array: Float32Array;
  /** Gives the memory back now (views taken before must no longer be used); a second call does nothing. */
  free(): void;
}

/** Points (x, y, z per point) through t, w = 1; into out (same length, may be points) or a new array. */
export declare function applyPoints(t: Transform, points: Float32Array, out?: Float32Array): Float32Array;
/**
 * Float64Array points (x, y, z) far from zero, such as georeferenced coordinates: mapped as
 * offsets from a local origin, y = (A.o + b) + A.(x - o), in double (matrix3DMultiplyPointsFromOriginChecked);
 * the result is a Float64Array. origin: three numbers, or pointsOrigin(points) when left out.
 * Throws a Matrix3DError with the library's line on a non-finite origin or a point too far from it.
 */
export declare function applyPoints(t: Transform, points: Float64Array, out?: Float64Array, options?: { origin?: ArrayLike<number> }): Float64Array;
export declare function applyPoints(t: Transform, points: Float64Array, options: { origin?: ArrayLike<number> }): Float64Array;
/** The origin applyPoints takes for Float64Array points (matrix3DPointsOriginChecked): the first point with three finite coordinates, each rounded to a whole number (halves to even); 0 0 0 if none. */
export declare function pointsOrigin(points: Float64Array): Float64Array;
/** Surface normals (x, y, z), perpendicular to the mapped surface and of their own length: a rigid t maps them as applyDirections does; others through the inverse transpose (matrix3DMultiplyNormalsChecked; a singular block is a Matrix3DError). */
export declare function applyNormals(t: Transform, normals: Float32Array, out?: Float32Array): Float32Array;
/** Directions (x, y, z each) through t's linear part, w = 0. */
export declare function applyDirections(t: Transform, directions: Float32Array, out?: Float32Array): Float32Array;
/** 4-vectors (x, y, z, w each) through t. */
export declare function applyVectors(t: Transform, vectors: Float32Array, out?: Float32Array): Float32Array;
/** out[i] = H(a[i]).H(b[i]) for matrices of 16 floats each (column-major); a may be one Transform, the parent of every b[i]. */
export declare function composeMany(a: Transform | Float32Array, b: Float32Array, out?: Float32Array): Float32Array;
