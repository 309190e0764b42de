// Rotations from an axis and angle, a quaternion (w first) or Euler angles,
// the quaternion and Euler angles of a block, interpolation,
// orthonormalisation, sine and cosine: on a transform's 16 elements,
// through the library's checked forms.
import { floatsOf, toFloat } from "./args.js";
import {
  callChecked, callCheckedWithString, core, kMatrixBytes, load, messageAt, scratch, started, unload,
} from "./core.js";

// The rotation calls: into a fresh identity (elements null: mode 1), or
// into the elements with their translation and fourth row kept (mode 0).
function rotationTarget(elements) {
  return elements === null ? scratch : load(0, elements);
}

// An axis (x, y, z): three numbers, an array or a Float32Array.
function axisOf(axis, call) {
  const a = floatsOf(axis, call, "the axis as 3 numbers");
  if (a.length !== 3) throw new RangeError(`matrix3d: ${call}: expected the axis as 3 numbers, got ${a.length}`);
  return a;
}

// The rotation by `angle` about axis through fn (matrix3DRotationSetChecked
// or its radians form).
export function axisAngleBy(elements, fn, call, axis, angle) {
  started();
  const [ax, ay, az] = axisOf(axis, call);
  angle = toFloat(angle);
  const at = rotationTarget(elements);
  callChecked(fn, at, ax, ay, az, angle, elements === null ? 1 : 0);
  return unload(at);
}

export function quaternionBy(elements, w, x, y, z) {
  started();
  [w, x, y, z] = [w, x, y, z].map(toFloat);
  const at = rotationTarget(elements);
  callChecked("_matrix3DQuaternionSetChecked", at, w, x, y, z, elements === null ? 1 : 0);
  return unload(at);
}

// The rotation of a rotation vector (scipy's rotvec): by its length in
// radians, or with { degrees: true } in degrees, about it.
export function rotationVectorBy(elements, call, vector, options) {
  started();
  const v = floatsOf(vector, call, "the rotation vector as 3 numbers");
  if (v.length !== 3) throw new RangeError(`matrix3d: ${call}: expected the rotation vector as 3 numbers, got ${v.length}`);
  if (options !== undefined && (typeof options !== "object" || options === null)) {
    throw new TypeError(`matrix3d: ${call}: the options must be an object such as { degrees: true }`);
  }
  const fn = options?.degrees ? "_matrix3DRotationVectorSetDegreesChecked" : "_matrix3DRotationVectorSetChecked";
  const at = rotationTarget(elements);
  callChecked(fn, at, v[0], v[1], v[2], elements === null ? 1 : 0);
  return unload(at);
}

// Three Euler angles, given as one array of three (a2 and a3 undefined) or
// as three numbers.
function anglesOf(a1, a2, a3, call) {
  if (a2 === undefined && a3 === undefined && typeof a1 !== "number") {
    const angles = floatsOf(a1, call, "the angles as 3 numbers, or an array of 3");
    if (angles.length !== 3) throw new RangeError(`matrix3d: ${call}: expected 3 angles, got ${angles.length}`);
    return Array.from(angles);
  }
  return [a1, a2, a3].map(toFloat);
}

export function eulerBy(elements, call, sequence, a1, a2, a3) {
  started();
  const [b1, b2, b3] = anglesOf(a1, a2, a3, call);
  const at = rotationTarget(elements);
  callCheckedWithString(sequence, call, (text, message, size) =>
    core._matrix3DEulerSetChecked(at, text, b1, b2, b3, elements === null ? 1 : 0, message, size));
  return unload(at);
}

// The unit quaternion [w, x, y, z] of the elements' rotation block.
export function quaternionOf(elements) {
  started();
  const m = load(0, elements);
  const q = scratch + kMatrixBytes;
  core._matrix3DQuaternionGet(m, q);
  return unload(q, 4);
}

// The Euler angles in degrees of the elements' rotation block for a sequence.
export function eulerOf(elements, call, sequence) {
  started();
  const m = load(0, elements);
  const angles = scratch + kMatrixBytes;
  callCheckedWithString(sequence, call, (text, message, size) =>
    core._matrix3DEulerGetChecked(m, text, angles, message, size));
  return unload(angles, 3);
}

// Whether the elements' rotation is at gimbal lock for a sequence: where
// the Euler angles have their third angle set to 0.
export function gimbalLockOf(elements, call, sequence) {
  started();
  const m = load(0, elements);
  const angles = scratch + kMatrixBytes, locked = angles + 12;
  callCheckedWithString(sequence, call, (text, message, size) =>
    core._matrix3DEulerGetLockChecked(m, text, angles, locked, message, size));
  return core.HEAP32[locked >> 2] !== 0;
}

// The library's line for gimbal lock, for a caller that warns there.
export function gimbalLockWarning() {
  started();
  return messageAt(core._matrix3DGimbalLockWarning());
}

// The elements a fraction t of the way from a to b.
export function interpolated(a, b, t) {
  started();
  t = toFloat(t);
  const at = load(0, a);
  callChecked("_matrix3DInterpolateChecked", at, at, load(1, b), t);
  return unload(at);
}

// The elements with their block replaced by the nearest rotation.
export function orthonormalized(elements) {
  started();
  const at = load(0, elements);
  callChecked("_matrix3DOrthonormalizeChecked", at);
  return unload(at);
}

function sinCosBy(fn, angle) {
  started();
  const at = scratch + kMatrixBytes;
  core[fn](toFloat(angle), at, at + 4);
  return unload(at, 2);
}

// [sin, cos] of an angle in degrees, correctly rounded floats, the same on
// every platform (sin 30 is 0.5, cos 90 is +0): a new Float32Array of 2.
export function sinCos(degrees) {
  return sinCosBy("_matrix3DSinCos", degrees);
}

// [sin, cos] of an angle in radians, correctly rounded floats.
export function sinCosRadians(radians) {
  return sinCosBy("_matrix3DSinCosRadians", radians);
}
