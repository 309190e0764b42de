// Rotations from an axis and angle, a quaternion (w first) or Euler angles,
// the quaternion and Euler angles of a block, interpolation,
// orthonormalisation, sine and cosine: on a transform's 16 elements.
import { toFloat } from "./args.js";
import { core, kMatrixBytes, kText, kTextBytes, load, messageAt, scratch, started, unload } from "./core.js";
import { Matrix3DError } from "./errors.js";

// C's "%g" of a float passed as a double, for the library's messages.
function formatG(x) {
  if (Number.isNaN(x)) return "nan";  // a NaN number is the positive quiet NaN
  if (!Number.isFinite(x)) return x < 0 ? "-inf" : "inf";
  if (x === 0) return Object.is(x, -0) ? "-0" : "0";
  // Six significant digits, rounded as glibc rounds the exact value: ties
  // to even (toExponential takes the larger of two).
  let rounded = Math.abs(x).toExponential(5);
  const exact = Math.abs(x).toExponential(40);
  if (/^\d\.\d{5}50*e/.test(exact) && Number(exact[6]) % 2 === 0) rounded = exact.slice(0, 7) + exact.slice(exact.indexOf("e"));
  const digits = rounded.slice(0, 7).replace(".", "");
  const exponent = Number(rounded.slice(rounded.indexOf("e") + 1));
  const sign = x < 0 ? "-" : "";
  const trim = (text) => (text.includes(".") ? text.replace(/0+$/, "").replace(/\.$/, "") : text);
  if (exponent < -4 || exponent >= 6) {
    const e = `${exponent < 0 ? "-" : "+"}${String(Math.abs(exponent)).padStart(2, "0")}`;
    return `${sign}${trim(`${digits[0]}.${digits.slice(1)}`)}e${e}`;
  }
  const fixed = exponent >= 0 ? `${digits.slice(0, exponent + 1)}.${digits.slice(exponent + 1)}`
                              : `0.${"0".repeat(-exponent - 1)}${digits}`;
  return sign + trim(fixed);
}

// The checks of the library's rotation calls, made before the call (the C
// functions end the process on them), with the messages they print.
function checkAxis(x, y, z, function_) {
  const squared = (x * x + y * y) + z * z;
  if (!(squared > 0) || !Number.isFinite(squared)) {
    throw new Matrix3DError(`Axis (${formatG(x)}, ${formatG(y)}, ${formatG(z)}) is zero or not finite: in ${function_}`);
  }
}

function checkSequence(sequence, function_) {
  if (typeof sequence !== "string") throw new TypeError(`matrix3d: ${function_}: the sequence must be a string`);
  let ok = sequence.length === 3;
  let extrinsic = false;
  for (let n = 0; ok && n < 3; n++) {
    const letter = sequence[n];
    if (letter >= "x" && letter <= "z") {
      if (n === 0) extrinsic = true;
      ok = extrinsic;
    } else if (letter >= "X" && letter <= "Z") {
      ok = n === 0 || !extrinsic;
    } else {
      ok = false;
    }
    if (ok && n > 0) ok = sequence[n].toLowerCase() !== sequence[n - 1].toLowerCase();
  }
  if (!ok) {
    throw new Matrix3DError(`Euler sequence "${sequence}" is not three axes of x, y, z (all upper case: intrinsic, ` +
      `all lower case: extrinsic; no axis twice in a row): in ${function_}`);
  }
}

// The sequence as a C string in the scratch text area.
function loadSequence(sequence) {
  const at = scratch + kText;
  for (let i = 0; i < 3; i++) core.HEAPU8[at + i] = sequence.charCodeAt(i);
  core.HEAPU8[at + 3] = 0;
  return at;
}


// The rotation calls: into a fresh identity (elements null: mode 1), or
// into the elements with their translation and fourth row kept (mode 0).
function rotationTarget(elements) {
  return elements === null ? scratch : load(0, elements);
}

export function rotationBy(elements, fn, function_, ax, ay, az, angle) {
  started();
  [ax, ay, az, angle] = [ax, ay, az, angle].map(toFloat);
  checkAxis(ax, ay, az, function_);
  const at = rotationTarget(elements);
  core[fn](at, ax, ay, az, angle, elements === null ? 1 : 0);
  return unload(at);
}

export function quaternionBy(elements, w, x, y, z) {
  started();
  [w, x, y, z] = [w, x, y, z].map(toFloat);
  const n = ((w * w + x * x) + y * y) + z * z;
  if (!(n > 0) || !Number.isFinite(n)) {
    throw new Matrix3DError(`Quaternion (w ${formatG(w)}, x ${formatG(x)}, y ${formatG(y)}, z ${formatG(z)}) ` +
      "is zero or not finite: in matrix3DQuaternionSet");
  }
  const at = rotationTarget(elements);
  core._matrix3DQuaternionSet(at, w, x, y, z, elements === null ? 1 : 0);
  return unload(at);
}

export function eulerBy(elements, sequence, a1, a2, a3) {
  started();
  checkSequence(sequence, "matrix3DEulerSet");
  [a1, a2, a3] = [a1, a2, a3].map(toFloat);
  const at = rotationTarget(elements);
  core._matrix3DEulerSet(at, loadSequence(sequence), a1, a2, a3, elements === null ? 1 : 0);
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
export function eulerOf(elements, sequence) {
  started();
  checkSequence(sequence, "matrix3DEulerGet");
  const m = load(0, elements);
  const angles = scratch + kMatrixBytes;
  core._matrix3DEulerGet(m, loadSequence(sequence), angles);
  return unload(angles, 3);
}

// The elements a fraction t of the way from a to b.
export function interpolated(a, b, t) {
  started();
  const at = load(0, a);
  core._matrix3DInterpolate(at, at, load(1, b), toFloat(t));
  return unload(at);
}

// The elements with their block replaced by the nearest rotation.
export function orthonormalized(elements) {
  started();
  const at = load(0, elements);
  const message = scratch + kText;
  if (core._matrix3DOrthonormalizeChecked(at, message, kTextBytes) !== 0) {
    throw new Matrix3DError(messageAt(message));
  }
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
