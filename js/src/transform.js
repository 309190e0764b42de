// The Transform class: 16 floats kept in the library's storage order, which
// is WebGL's and gl-matrix's column-major order: element 4c + r is row r,
// column c of the homogeneous matrix H, the translation is elements 12..14.
// Immutable: every call computes into module memory and returns a new one.
//
// The names are the package's vocabulary, shared with Python's in
// camelCase (docs/vocabulary.md); the older names stay, each calling the
// new one.
import { floatsOf, sixteen, toFloatBits } from "./args.js";
import { callChecked, core, kMatrixBytes, load, scratch, started, unload } from "./core.js";
import {
  axisAngleBy, eulerBy, eulerOf, gimbalLockOf, interpolated, orthonormalized, quaternionBy, quaternionOf,
  rotationVectorBy,
} from "./rotations.js";
import { description, readText, writtenText } from "./text.js";
import { svgOf } from "./draw.js";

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

// A 3x3 block given row by row: 9 numbers, or 3 rows of 3.
function rowsOf(rows) {
  const call = "fromRotationMatrix";
  const nested = !(rows instanceof Float32Array) && rows != null && rows.length === 3 &&
    typeof rows[0] === "object" && rows[0] !== null;
  if (!nested) {
    const a = floatsOf(rows, call, "9 numbers, or 3 rows of 3");
    if (a.length !== 9) throw new RangeError(`matrix3d: ${call}: expected 9 numbers (3 rows of 3), got ${a.length}`);
    return a;
  }
  const a = new Float32Array(9);
  for (let i = 0; i < 3; i++) {
    const row = floatsOf(rows[i], call, "9 numbers, or 3 rows of 3");
    if (row.length !== 3) throw new RangeError(`matrix3d: ${call}: row ${i} has ${row.length} numbers, not 3`);
    a.set(row, 3 * i);
  }
  return a;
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

  // The identity with a 3x3 linear part given row by row: 9 numbers (row
  // major: a11 a12 a13 a21 ...) or three rows of three.
  static fromRotationMatrix(rows) {
    started();
    const a = rowsOf(rows);
    const dst = scratch, src = scratch + kMatrixBytes;
    core.HEAPF32.set(a, src >> 2);
    callChecked("_m3dJsFromRotationMatrix", dst, src);
    return fromElements(unload(dst));
  }

  // The rotation by `degrees` about axis [x, y, z] (any length, not zero),
  // counter-clockwise seen from the axis' tip. Sine and cosine are the
  // library's own, correctly rounded: quarter turns give exact 0 and 1.
  static fromAxisAngle(axis, degrees) {
    return fromElements(axisAngleBy(null, "_matrix3DRotationSetChecked", "fromAxisAngle", axis, degrees));
  }

  // The same with the angle in radians.
  static fromAxisAngleRadians(axis, radians) {
    return fromElements(axisAngleBy(null, "_matrix3DRotationSetRadiansChecked", "fromAxisAngleRadians", axis, radians));
  }

  // The rotation of the quaternion w + xi + yj + zk, w first (any length,
  // not zero).
  static fromQuaternion(w, x, y, z) {
    return fromElements(quaternionBy(null, w, x, y, z));
  }

  // The rotation of a rotation vector [x, y, z], scipy's rotvec: by its
  // length in radians (with { degrees: true }, in degrees) about it; the
  // zero vector is the identity.
  static fromRotvec(v, options) {
    return fromElements(rotationVectorBy(null, "fromRotvec", v, options));
  }

  // The rotation of three Euler angles in degrees, given as an array of
  // three or as three numbers, in scipy's convention: "ZYX" intrinsic
  // (upper case: R = Rz(a1) Ry(a2) Rx(a3)), "xyz" extrinsic (lower case:
  // about the fixed axes, a1 first); the six Tait-Bryan and the six proper
  // Euler sequences.
  static fromEuler(sequence, a1, a2, a3) {
    return fromElements(eulerBy(null, "fromEuler", sequence, a1, a2, a3));
  }

  // The transform a matrix file holds (four lines of three numbers, as
  // toText() writes them); a malformed text throws a Matrix3DError with
  // the reader's message, and so does a 4x4 matrix written row by row,
  // which fromHomogeneousText reads.
  static fromText(text) {
    return fromElements(readText("fromText", "_m3dJsFileRead", text, "read it with Transform.fromHomogeneousText"));
  }

  // The transform of a 4x4 homogeneous matrix written row by row (16
  // numbers, the last row 0 0 0 1), as PDAL, Open3D, CloudCompare and
  // numpy's savetxt write it; anything else throws a Matrix3DError with
  // the reader's message.
  static fromHomogeneousText(text) {
    return fromElements(readText("fromHomogeneousText", "_m3dJsHomogeneousRead", text));
  }

  // The older names: four numbers for the axis and angle; the text
  // readers, whose refusal of the other text names the other older name.
  static rotation(ax, ay, az, degrees) {
    return Transform.fromAxisAngle([ax, ay, az], degrees);
  }
  static rotationRadians(ax, ay, az, radians) {
    return Transform.fromAxisAngleRadians([ax, ay, az], radians);
  }
  static parse(text) {
    return fromElements(readText("parse", "_m3dJsFileRead", text, "read it with Transform.parseHomogeneous"));
  }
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
  // translation kept: as fromAxisAngle(), fromAxisAngleRadians(),
  // fromQuaternion() and fromEuler() make them.
  withAxisAngle(axis, degrees) {
    return fromElements(axisAngleBy(this[ELEMENTS], "_matrix3DRotationSetChecked", "withAxisAngle", axis, degrees));
  }
  withAxisAngleRadians(axis, radians) {
    return fromElements(axisAngleBy(this[ELEMENTS], "_matrix3DRotationSetRadiansChecked", "withAxisAngleRadians", axis, radians));
  }
  withQuaternion(w, x, y, z) {
    return fromElements(quaternionBy(this[ELEMENTS], w, x, y, z));
  }
  withEuler(sequence, a1, a2, a3) {
    return fromElements(eulerBy(this[ELEMENTS], "withEuler", sequence, a1, a2, a3));
  }
  withRotvec(v, options) {
    return fromElements(rotationVectorBy(this[ELEMENTS], "withRotvec", v, options));
  }

  // The older names, with four numbers for the axis and angle.
  withRotation(ax, ay, az, degrees) {
    return this.withAxisAngle([ax, ay, az], degrees);
  }
  withRotationRadians(ax, ay, az, radians) {
    return this.withAxisAngleRadians([ax, ay, az], radians);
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

  // The inverse (matrix3DInverseTransformChecked): for a rotation
  // (describe()'s verdict "rigid") the rigid inverse's bits, for any other
  // linear part the general inverse's (docs/vocabulary.md). A block that is
  // not finite or is singular throws a Matrix3DError with the library's
  // message.
  inverse() {
    started();
    const at = load(0, this[ELEMENTS]);
    callChecked("_matrix3DInverseTransformChecked", at);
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
    callChecked("_m3dJsMultiplyVector", at, m);
    return unload(at, 4);
  }

  // The image of the point (x, y, z): a new Float32Array of 3.
  applyPoint(x, y, z) {
    return this.applyVector([x, y, z, 1]).subarray(0, 3);
  }

  // The unit quaternion of the rotation, w first (w >= 0): a new
  // Float32Array [w, x, y, z].
  asQuaternion() {
    return quaternionOf(this[ELEMENTS]);
  }

  // The Euler angles in degrees for a sequence (as fromEuler), in scipy's
  // ranges (a half turn is +180, never -180) and gimbal-lock choice (the
  // third angle 0; gimbalLock(sequence) says when): a new Float32Array of 3.
  asEuler(sequence) {
    return eulerOf(this[ELEMENTS], "asEuler", sequence);
  }

  // Whether the rotation is at gimbal lock for a sequence: where asEuler
  // sets the third angle to 0 (and scipy's as_euler warns, with the line
  // gimbalLockWarning() gives).
  gimbalLock(sequence) {
    return gimbalLockOf(this[ELEMENTS], "gimbalLock", sequence);
  }

  // The older names.
  quaternion() {
    return this.asQuaternion();
  }
  euler(sequence) {
    return eulerOf(this[ELEMENTS], "euler", sequence);
  }

  // The transform a fraction t of the way from this to b: the rotation by
  // spherical interpolation (shorter arc), the translation linearly. A t
  // that is not finite throws a Matrix3DError with the library's message.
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

  // What this transform is, as `matrix3d describe` prints it: translation,
  // rotation, quaternion, a line for each Euler sequence of `euler` (one
  // name or an array of them), determinant, orthonormality, verdict.
  describe(euler) {
    return description(this[ELEMENTS], euler);
  }

  // The picture of this pose, as `matrix3d draw` draws it (the same bytes):
  // an SVG of the world's and the pose's axes and the unit cube before and
  // after, in an oblique view turned by { azimuth, elevation } (degrees;
  // the library's view by default) and the top, front and side views, with
  // the caption describe() gives in one line; { points } (a Float32Array
  // or an array of x y z triples) drawn before and after. A pose or a view
  // the library cannot draw throws a Matrix3DError with its message.
  toSVG(options) {
    return svgOf([this[ELEMENTS]], options, "toSVG");
  }

  // The 16 floats in column-major order (element 4c + r = H(r, c)), a copy.
  toArray() {
    return this[ELEMENTS].slice();
  }

  // The matrix file: four lines of three numbers, the rotation rows then
  // the translation, no final newline; without loss (every number as C's
  // "%15.6f " prints it where six decimals read back as the same float,
  // else with the fewest more decimals that do), or with { exact: false }
  // six decimals always, as toString().
  toText({ exact = true } = {}) {
    const writer = exact ? "_m3dJsFileWriteExact" : "_m3dJsFileWrite";
    return writtenText(writer, this[ELEMENTS], "toText", "the matrix file");
  }

  // The 4x4 text fromHomogeneousText reads: H row by row, four lines of
  // four numbers, each line ended by a newline, each number without loss.
  toHomogeneousText() {
    return writtenText("_m3dJsHomogeneousWrite", this[ELEMENTS], "toHomogeneousText", "the text");
  }

  // The matrix file with six decimals a number, matrix3DFileWrite's bytes:
  // the string a Transform converts to.
  toString() {
    return this.toText({ exact: false });
  }

  // The older names of toText() and toHomogeneousText().
  toExactString() {
    return this.toText();
  }
  toHomogeneousString() {
    return this.toHomogeneousText();
  }
}

// The picture of a chain of poses (an iterable of Transforms), in order,
// each drawn as it is and their origins joined, as `matrix3d draw FILE...`
// draws its files; options as toSVG's, the points drawn before and after
// the last pose.
export function drawSVG(transforms, options) {
  if (typeof transforms?.[Symbol.iterator] !== "function" || typeof transforms === "string") {
    throw new TypeError("matrix3d: drawSVG: expected an array of Transforms");
  }
  return svgOf(Array.from(transforms, (t) => transformArgument(t, "drawSVG")), options, "drawSVG");
}
