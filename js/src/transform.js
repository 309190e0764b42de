// The Transform class: 16 floats kept in the library's storage order, which
// is WebGL's and gl-matrix's column-major order: element 4c + r is row r,
// column c of the homogeneous matrix H, the translation is elements 12..14.
// Immutable: every call computes into module memory and returns a new one.
import { floatsOf, sixteen, toFloatBits } from "./args.js";
import { core, kMatrixBytes, load, scratch, started, unload } from "./core.js";
import {
  eulerBy, eulerOf, interpolated, orthonormalized, quaternionBy, quaternionOf, rotationBy,
} from "./rotations.js";
import { readText, writtenText } from "./text.js";

export const ELEMENTS = Symbol("matrix3d.elements");

export function fromElements(m) {
  const t = Object.create(Transform.prototype);
  t[ELEMENTS] = m;
  return t;
}

// A Transform argument's elements.
export function transformArgument(t, call) {
  if (!(t instanceof Transform)) throw new TypeError(`matrix3d: ${call}: expected a Transform`);
  return t[ELEMENTS];
}

export class Transform {
  // 16 numbers (an array or a Float32Array, whose bits are kept) in
  // column-major order; none: the identity.
  constructor(elements) {
    if (elements === undefined) {
      started();
      this[ELEMENTS] = Transform.identity()[ELEMENTS];
    } else {
      this[ELEMENTS] = sixteen(elements, "new Transform");
    }
  }

  static identity() {
    started();
    const at = scratch;
    core._matrix3DInit(at);
    return fromElements(unload(at));
  }

  // The pure translation by (x, y, z).
  static translation(x, y, z) {
    return Transform.identity().withTranslation(x, y, z);
  }

  // The identity with a 3x3 linear part given row by row (9 numbers, row
  // major: a11 a12 a13 a21 ...).
  static fromRotationMatrix(rows) {
    started();
    const a = floatsOf(rows, "fromRotationMatrix", "9 numbers");
    if (a.length !== 9) throw new RangeError(`matrix3d: fromRotationMatrix: expected 9 numbers (3 rows of 3), got ${a.length}`);
    const dst = scratch, src = scratch + kMatrixBytes;
    core.HEAPF32.set(a, src >> 2);
    core._m3dJsFromRotationMatrix(dst, src);
    return fromElements(unload(dst));
  }

  // The rotation by `degrees` about the axis (ax, ay, az) (any length, not
  // zero), counter-clockwise seen from the axis' tip. Sine and cosine are the
  // library's own, correctly rounded: quarter turns give exact 0 and 1.
  static rotation(ax, ay, az, degrees) {
    return fromElements(rotationBy(null, "_matrix3DRotationSet", "matrix3DRotationSet", ax, ay, az, degrees));
  }

  // The same with the angle in radians.
  static rotationRadians(ax, ay, az, radians) {
    return fromElements(rotationBy(null, "_matrix3DRotationSetRadians", "matrix3DRotationSetRadians", ax, ay, az, radians));
  }

  // The rotation of the quaternion w + xi + yj + zk, w first (any length,
  // not zero).
  static fromQuaternion(w, x, y, z) {
    return fromElements(quaternionBy(null, w, x, y, z));
  }

  // The rotation of three Euler angles in degrees, in scipy's convention:
  // "ZYX" intrinsic (upper case: R = Rz(a1) Ry(a2) Rx(a3)), "xyz" extrinsic
  // (lower case: about the fixed axes, a1 first); the six Tait-Bryan and
  // the six proper Euler sequences.
  static fromEuler(sequence, a1, a2, a3) {
    return fromElements(eulerBy(null, sequence, a1, a2, a3));
  }

  // The transform a matrix file holds (four lines of three numbers, as
  // toString() writes them); a malformed text throws a Matrix3DError with
  // the reader's message, and so does a 4x4 matrix written row by row,
  // which parseHomogeneous reads.
  static parse(text) {
    return fromElements(readText("parse", "_m3dJsFileRead", text, "read it with Transform.parseHomogeneous"));
  }

  // The transform of a 4x4 homogeneous matrix written row by row (16
  // numbers, the last row 0 0 0 1), as PDAL, Open3D, CloudCompare and
  // numpy's savetxt write it; anything else throws a Matrix3DError with
  // the reader's message.
  static parseHomogeneous(text) {
    return fromElements(readText("parseHomogeneous", "_m3dJsHomogeneousRead", text));
  }

  // This transform with its translation set to (x, y, z), the rest kept.
  withTranslation(x, y, z) {
    started();
    const at = load(0, this[ELEMENTS]);
    const bits = core.HEAPU32;
    bits[(at >> 2) + 12] = toFloatBits(x);
    bits[(at >> 2) + 13] = toFloatBits(y);
    bits[(at >> 2) + 14] = toFloatBits(z);
    return fromElements(unload(at));
  }

  // This transform with its linear part replaced by a rotation, its
  // translation kept: as rotation(), rotationRadians(), fromQuaternion()
  // and fromEuler() make them.
  withRotation(ax, ay, az, degrees) {
    return fromElements(rotationBy(this[ELEMENTS], "_matrix3DRotationSet", "matrix3DRotationSet", ax, ay, az, degrees));
  }
  withRotationRadians(ax, ay, az, radians) {
    return fromElements(rotationBy(this[ELEMENTS], "_matrix3DRotationSetRadians", "matrix3DRotationSetRadians", ax, ay, az, radians));
  }
  withQuaternion(w, x, y, z) {
    return fromElements(quaternionBy(this[ELEMENTS], w, x, y, z));
  }
  withEuler(sequence, a1, a2, a3) {
    return fromElements(eulerBy(this[ELEMENTS], sequence, a1, a2, a3));
  }

  // H(this).H(b): b applies first, then this.
  multiply(b) {
    started();
    const m = transformArgument(b, "multiply");
    const a = load(0, this[ELEMENTS]);
    core._matrix3DMultiply(a, load(1, m));
    return fromElements(unload(a));
  }

  // H(a).H(this): this applies first, then a.
  premultiply(a) {
    started();
    const m = transformArgument(a, "premultiply");
    const b = load(1, this[ELEMENTS]);
    core._matrix3DMultiplyInv(load(0, m), b);
    return fromElements(unload(b));
  }

  // The rigid inverse: the rotation transposed, the translation -(R^T.t).
  // The inverse only when the linear part is a rotation (nothing checks it).
  inverse() {
    started();
    const at = load(0, this[ELEMENTS]);
    core._matrix3DInverse(at);
    return fromElements(unload(at));
  }

  // The image H.v of a 4-vector (x, y, z, w): w = 1 for a point, 0 for a
  // direction. A new Float32Array of 4.
  applyVector(v) {
    started();
    const x = floatsOf(v, "applyVector", "4 numbers");
    if (x.length !== 4) throw new RangeError(`matrix3d: applyVector: expected 4 numbers (x, y, z, w), got ${x.length}`);
    const m = load(0, this[ELEMENTS]);
    const at = scratch + kMatrixBytes;
    core.HEAPF32.set(x, at >> 2);
    core._m3dJsMultiplyVector(at, m);
    return unload(at, 4);
  }

  // The image of the point (x, y, z): a new Float32Array of 3.
  applyPoint(x, y, z) {
    return this.applyVector([x, y, z, 1]).subarray(0, 3);
  }

  // The unit quaternion of the rotation, w first (w >= 0): a new
  // Float32Array [w, x, y, z].
  quaternion() {
    return quaternionOf(this[ELEMENTS]);
  }

  // The Euler angles in degrees for a sequence (as fromEuler), in scipy's
  // ranges and gimbal-lock choice: a new Float32Array of 3.
  euler(sequence) {
    return eulerOf(this[ELEMENTS], sequence);
  }

  // The transform a fraction t of the way from this to b: the rotation by
  // spherical interpolation (shorter arc), the translation linearly.
  interpolate(b, t) {
    return fromElements(interpolated(this[ELEMENTS], transformArgument(b, "interpolate"), t));
  }

  // The nearest rotation to a drifted linear part (polar decomposition),
  // the translation kept. Throws a Matrix3DError with the library's message
  // on a block it cannot take (not finite, a determinant that is not
  // positive, singular to single precision).
  orthonormalize() {
    return fromElements(orthonormalized(this[ELEMENTS]));
  }

  // The 16 floats in column-major order (element 4c + r = H(r, c)), a copy.
  toArray() {
    return this[ELEMENTS].slice();
  }

  // The matrix file: four lines of three numbers, each as C's "%15.6f "
  // prints it, the rotation rows then the translation, no final newline.
  toString() {
    return writtenText("_m3dJsFileWrite", this[ELEMENTS], "toString", "the matrix file");
  }

  // The matrix file without loss: toString()'s bytes wherever six decimals
  // read back as the same float, else the fewest more decimals that do.
  toExactString() {
    return writtenText("_m3dJsFileWriteExact", this[ELEMENTS], "toExactString", "the matrix file");
  }

  // The 4x4 text parseHomogeneous reads: H row by row, four lines of four
  // numbers, each line ended by a newline, each number without loss.
  toHomogeneousString() {
    return writtenText("_m3dJsHomogeneousWrite", this[ELEMENTS], "toHomogeneousString", "the text");
  }
}
