// The JavaScript API over the library's WebAssembly build (the factory
// createMatrix3DModule comes before this text in dist/). Every result is
// computed by the C library, so it has the bits a native build gives.
//
// A transform's 16 floats are kept in the library's storage order, which is
// WebGL's and gl-matrix's column-major order: element 4c + r is row r,
// column c of the homogeneous matrix H, the translation is elements 12..14.
//
// Numbers that pass as JavaScript numbers become floats by rounding to
// nearest. A NaN number stored into a transform (a translation, the 16
// elements) becomes the quiet NaN 0x7fc00000 (a number has no float payload
// in every engine); a NaN angle is passed to the C call as the engine
// converts it. Float32Arrays are copied bit for bit, NaN payloads included.

export const version = "@MATRIX3D_VERSION@";

// The library's refusals (a malformed matrix file or 4x4 text, a zero or
// non-finite axis or quaternion, an unknown Euler sequence, a block
// orthonormalize cannot take), with the message the C library prints.
export class Matrix3DError extends Error {
  constructor(message) {
    super(message);
    this.name = "Matrix3DError";
  }
}

let core = null;     // the module, once started
let lastMessage = "";  // the last line the module wrote to standard error
let scratch = 0;      // three matrices and a text buffer in module memory
const kMatrixBytes = 64;
const kTextBytes = 4096;  // a matrix file is at most 12 * 48 bytes
let block = 0;        // the array calls' block in module memory (kBlockFloats)
let heapMax = 0;      // the most bytes the module's memory may grow to

// Resolves once the module has started (WebAssembly compiles
// asynchronously): await it once before the first call.
export const ready = createMatrix3DModule({
  print: () => {},
  printErr: (line) => { lastMessage = String(line); },
  // The library ends the process on what it refuses; the calls below check
  // all of that first. Should it still happen, it is an exception here.
  quit: (status) => { throw new Matrix3DError(lastMessage || `matrix3d: exit status ${status}`); },
}).then((module) => {
  scratch = module._malloc(3 * kMatrixBytes + kTextBytes);
  block = module._malloc(kBlockFloats * 4);
  if (scratch === 0 || block === 0) throw new RangeError("matrix3d: out of memory starting the module");
  heapMax = module._m3dJsHeapMax() >>> 0;  // a size_t, which comes back as a signed 32-bit number
  core = module;
  return undefined;
});

function started() {
  if (core === null) throw new Error("matrix3d: not started yet: await ready first");
  return core;
}

const ELEMENTS = Symbol("matrix3d.elements");
const f32 = new Float32Array(1);
const u32 = new Uint32Array(f32.buffer);

// A number as a float, a NaN as 0x7fc00000.
function toFloatBits(x) {
  if (typeof x !== "number") throw new TypeError(`matrix3d: expected a number, not ${typeof x}`);
  if (Number.isNaN(x)) return 0x7fc00000;
  f32[0] = x;
  return u32[0];
}

// A number as the float the C call receives (rounded to nearest).
function toFloat(x) {
  if (typeof x !== "number") throw new TypeError(`matrix3d: expected a number, not ${typeof x}`);
  return Math.fround(x);
}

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
  const at = scratch + 3 * kMatrixBytes;
  for (let i = 0; i < 3; i++) core.HEAPU8[at + i] = sequence.charCodeAt(i);
  core.HEAPU8[at + 3] = 0;
  return at;
}

// A view whose ArrayBuffer was transferred. Engines without
// ArrayBuffer.prototype.detached: such a buffer has no bytes, and slice()
// throws on it.
function isDetached(array) {
  const buffer = array.buffer;
  if (typeof buffer.detached === "boolean") return buffer.detached;
  if (buffer.byteLength !== 0) return false;
  try {
    buffer.slice(0, 0);
    return false;
  } catch {
    return true;
  }
}

// A Float32Array argument of the array calls, checked.
function float32Array(value, name, call) {
  if (!(value instanceof Float32Array)) {
    const what = value === null ? "null" : (value?.constructor?.name ?? typeof value);
    throw new TypeError(`matrix3d: ${call}: ${name} must be a Float32Array, not ${what}`);
  }
  if (isDetached(value)) {
    throw new TypeError(`matrix3d: ${call}: ${name} is detached (its ArrayBuffer was transferred, or it is ` +
      "an old view of a ModuleArray after the module's memory grew: take .array again)");
  }
  return value;
}

// 16 floats from a Float32Array (bits kept) or an array of numbers.
function sixteen(values, what) {
  const m = new Float32Array(16);
  if (values instanceof Float32Array) {
    if (isDetached(values)) throw new TypeError(`matrix3d: ${what}: the array is detached`);
    if (values.length !== 16) throw new RangeError(`matrix3d: ${what}: expected 16 floats, got ${values.length}`);
    m.set(values);
    return m;
  }
  if (values == null || typeof values.length !== "number") {
    throw new TypeError(`matrix3d: ${what}: expected 16 numbers (an array or a Float32Array)`);
  }
  if (values.length !== 16) throw new RangeError(`matrix3d: ${what}: expected 16 numbers, got ${values.length}`);
  const bits = new Uint32Array(m.buffer);
  for (let i = 0; i < 16; i++) bits[i] = toFloatBits(values[i]);
  return m;
}

function transformArgument(t, call) {
  if (!(t instanceof Transform)) throw new TypeError(`matrix3d: ${call}: expected a Transform`);
  return t[ELEMENTS];
}

// The matrix at slot i (0..2) of the scratch area, loaded with m.
function load(i, m) {
  const at = scratch + i * kMatrixBytes;
  core.HEAPF32.set(m, at >> 2);
  return at;
}
function unload(at) {
  return core.HEAPF32.slice(at >> 2, (at >> 2) + 16);
}
function fromElements(m) {
  const t = Object.create(Transform.prototype);
  t[ELEMENTS] = m;
  return t;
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
    started();
    const at = scratch;
    core._matrix3DInit(at);
    return fromElements(unload(at)).withTranslation(x, y, z);
  }

  // The identity with a 3x3 linear part given row by row (9 numbers, row
  // major: a11 a12 a13 a21 ...).
  static fromRotationMatrix(rows) {
    started();
    let a;
    if (rows instanceof Float32Array) {
      if (isDetached(rows)) throw new TypeError("matrix3d: fromRotationMatrix: the array is detached");
      a = rows;
    } else if (rows != null && typeof rows.length === "number") {
      a = new Float32Array(rows.length);
      const bits = new Uint32Array(a.buffer);
      for (let i = 0; i < rows.length; i++) bits[i] = toFloatBits(rows[i]);
    } else {
      throw new TypeError("matrix3d: fromRotationMatrix: expected 9 numbers");
    }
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
    return rotationBy(null, "_matrix3DRotationSet", "matrix3DRotationSet", ax, ay, az, degrees);
  }

  // The same with the angle in radians.
  static rotationRadians(ax, ay, az, radians) {
    return rotationBy(null, "_matrix3DRotationSetRadians", "matrix3DRotationSetRadians", ax, ay, az, radians);
  }

  // The rotation of the quaternion w + xi + yj + zk, w first (any length,
  // not zero).
  static fromQuaternion(w, x, y, z) {
    return quaternionBy(null, w, x, y, z);
  }

  // The rotation of three Euler angles in degrees, in scipy's convention:
  // "ZYX" intrinsic (upper case: R = Rz(a1) Ry(a2) Rx(a3)), "xyz" extrinsic
  // (lower case: about the fixed axes, a1 first); the six Tait-Bryan and
  // the six proper Euler sequences.
  static fromEuler(sequence, a1, a2, a3) {
    return eulerBy(null, sequence, a1, a2, a3);
  }

  // The transform a matrix file holds (four lines of three numbers, as
  // toString() writes them); a malformed text throws a Matrix3DError with
  // the reader's message, and so does a 4x4 matrix written row by row,
  // which parseHomogeneous reads.
  static parse(text) {
    return readText("parse", "_m3dJsFileRead", text, "read it with Transform.parseHomogeneous");
  }

  // The transform of a 4x4 homogeneous matrix written row by row (16
  // numbers, the last row 0 0 0 1), as PDAL, Open3D, CloudCompare and
  // numpy's savetxt write it; anything else throws a Matrix3DError with
  // the reader's message.
  static parseHomogeneous(text) {
    return readText("parseHomogeneous", "_m3dJsHomogeneousRead", text);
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
    return rotationBy(this, "_matrix3DRotationSet", "matrix3DRotationSet", ax, ay, az, degrees);
  }
  withRotationRadians(ax, ay, az, radians) {
    return rotationBy(this, "_matrix3DRotationSetRadians", "matrix3DRotationSetRadians", ax, ay, az, radians);
  }
  withQuaternion(w, x, y, z) {
    return quaternionBy(this, w, x, y, z);
  }
  withEuler(sequence, a1, a2, a3) {
    return eulerBy(this, sequence, a1, a2, a3);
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
    let x;
    if (v instanceof Float32Array) {
      if (isDetached(v)) throw new TypeError("matrix3d: applyVector: the array is detached");
      x = v;
    } else if (v != null && typeof v.length === "number") {
      x = new Float32Array(v.length);
      const bits = new Uint32Array(x.buffer);
      for (let i = 0; i < v.length; i++) bits[i] = toFloatBits(v[i]);
    } else {
      throw new TypeError("matrix3d: applyVector: expected 4 numbers");
    }
    if (x.length !== 4) throw new RangeError(`matrix3d: applyVector: expected 4 numbers (x, y, z, w), got ${x.length}`);
    const m = load(0, this[ELEMENTS]);
    const at = scratch + kMatrixBytes;
    core.HEAPF32.set(x, at >> 2);
    core._m3dJsMultiplyVector(at, m);
    return core.HEAPF32.slice(at >> 2, (at >> 2) + 4);
  }

  // The image of the point (x, y, z): a new Float32Array of 3.
  applyPoint(x, y, z) {
    return this.applyVector([x, y, z, 1]).subarray(0, 3);
  }

  // The unit quaternion of the rotation, w first (w >= 0): a new
  // Float32Array [w, x, y, z].
  quaternion() {
    started();
    const m = load(0, this[ELEMENTS]);
    const q = scratch + kMatrixBytes;
    core._matrix3DQuaternionGet(m, q);
    return core.HEAPF32.slice(q >> 2, (q >> 2) + 4);
  }

  // The Euler angles in degrees for a sequence (as fromEuler), in scipy's
  // ranges and gimbal-lock choice: a new Float32Array of 3.
  euler(sequence) {
    started();
    checkSequence(sequence, "matrix3DEulerGet");
    const m = load(0, this[ELEMENTS]);
    const angles = scratch + kMatrixBytes;
    core._matrix3DEulerGet(m, loadSequence(sequence), angles);
    return core.HEAPF32.slice(angles >> 2, (angles >> 2) + 3);
  }

  // The transform a fraction t of the way from this to b: the rotation by
  // spherical interpolation (shorter arc), the translation linearly.
  interpolate(b, t) {
    started();
    const other = transformArgument(b, "interpolate");
    const a = load(0, this[ELEMENTS]);
    core._matrix3DInterpolate(a, a, load(1, other), toFloat(t));
    return fromElements(unload(a));
  }

  // The nearest rotation to a drifted linear part (polar decomposition),
  // the translation kept. Throws a Matrix3DError with the library's message
  // on a block it cannot take (not finite, a determinant that is not
  // positive, singular to single precision).
  orthonormalize() {
    started();
    const at = load(0, this[ELEMENTS]);
    const message = scratch + 3 * kMatrixBytes;
    if (core._matrix3DOrthonormalizeChecked(at, message, kTextBytes) !== 0) {
      throw new Matrix3DError(messageAt(message));
    }
    return fromElements(unload(at));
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

// What one of the library's writers (the module's m3dJs call named
// `writer`) writes of the 16 elements, as a string.
function writtenText(writer, elements, method, what) {
  started();
  const m = load(0, elements);
  const text = scratch + 3 * kMatrixBytes;
  const length = core[writer](text, kTextBytes, m);
  if (length < 0) throw new Matrix3DError(`matrix3d: ${method}: ${what} did not fit its buffer`);
  return new TextDecoder().decode(core.HEAPU8.subarray(text, text + length));
}

// The C string at `at` in module memory (at most kTextBytes).
function messageAt(at) {
  const heap = core.HEAPU8;
  let end = at;
  while (end < at + kTextBytes && heap[end] !== 0) end++;
  return new TextDecoder().decode(heap.subarray(at, end));
}

// A transform read from text by one of the checked readers of matrix3d_js.c;
// `instead` follows the reader's message when it finds a text of the other
// kind (status 3), to say which call reads it.
function readText(call, fn, text, instead) {
  const module = started();
  if (typeof text !== "string") throw new TypeError(`matrix3d: ${call}: expected a string`);
  const bytes = new TextEncoder().encode(text);
  const at = module._malloc(bytes.length + 1);
  if (at === 0) throw new RangeError(`matrix3d: ${call}: out of memory for ${bytes.length} bytes`);
  try {
    module.HEAPU8.set(bytes, at);
    const message = scratch + 3 * kMatrixBytes;
    const m = scratch;
    const status = module[fn](at, bytes.length, m, message, kTextBytes);
    if (status === 3) throw new Matrix3DError(`${messageAt(message)}: ${instead}`);
    if (status !== 0) throw new Matrix3DError(messageAt(message));
    return fromElements(unload(m));
  } finally {
    module._free(at);
  }
}

// The rotation calls: into a fresh identity (t null: mode 1), or into t's
// elements with its translation and fourth row kept (mode 0).
function rotationTarget(t) {
  return t === null ? scratch : load(0, t[ELEMENTS]);
}

function rotationBy(t, fn, function_, ax, ay, az, angle) {
  started();
  [ax, ay, az, angle] = [ax, ay, az, angle].map(toFloat);
  checkAxis(ax, ay, az, function_);
  const at = rotationTarget(t);
  core[fn](at, ax, ay, az, angle, t === null ? 1 : 0);
  return fromElements(unload(at));
}

function quaternionBy(t, w, x, y, z) {
  started();
  [w, x, y, z] = [w, x, y, z].map(toFloat);
  const n = ((w * w + x * x) + y * y) + z * z;
  if (!(n > 0) || !Number.isFinite(n)) {
    throw new Matrix3DError(`Quaternion (w ${formatG(w)}, x ${formatG(x)}, y ${formatG(y)}, z ${formatG(z)}) ` +
      "is zero or not finite: in matrix3DQuaternionSet");
  }
  const at = rotationTarget(t);
  core._matrix3DQuaternionSet(at, w, x, y, z, t === null ? 1 : 0);
  return fromElements(unload(at));
}

function eulerBy(t, sequence, a1, a2, a3) {
  started();
  checkSequence(sequence, "matrix3DEulerSet");
  [a1, a2, a3] = [a1, a2, a3].map(toFloat);
  const at = rotationTarget(t);
  core._matrix3DEulerSet(at, loadSequence(sequence), a1, a2, a3, t === null ? 1 : 0);
  return fromElements(unload(at));
}

function sinCosBy(fn, angle) {
  started();
  const at = scratch + kMatrixBytes;
  core[fn](toFloat(angle), at, at + 4);
  return core.HEAPF32.slice(at >> 2, (at >> 2) + 2);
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

// The array calls: floats copied into module memory a block at a time,
// mapped by the library's array call, and copied out, so that no call is
// made per point and memory stays small whatever the count. Arrays that
// live in the module's memory (ModuleArray) are mapped where they are,
// without copies: twice as fast for a million points.
const kBlockFloats = 1 << 15;

// True if a and b are views on one buffer whose floats overlap without
// being the same ones (in place is the same ones).
function overlapsPartly(a, b) {
  if (a.buffer !== b.buffer || a.byteOffset === b.byteOffset) return false;
  return a.byteOffset < b.byteOffset + b.byteLength && b.byteOffset < a.byteOffset + a.byteLength;
}

function inModule(array) {
  return array.buffer === core.HEAPF32.buffer;
}

function mapArray(call, width, what, fn, t, input, out) {
  const module = started();
  const m = transformArgument(t, call);
  float32Array(input, what, call);
  if (input.length % width !== 0) {
    throw new RangeError(`matrix3d: ${call}: ${what} has ${input.length} floats, not a multiple of ${width}`);
  }
  if (out === undefined) {
    out = new Float32Array(input.length);
  } else {
    float32Array(out, "out", call);
    if (out.length !== input.length) {
      throw new RangeError(`matrix3d: ${call}: out has ${out.length} floats, ${what} ${input.length}`);
    }
  }
  if (overlapsPartly(input, out)) input = input.slice();
  const matrix = load(0, m);
  if (inModule(input) && inModule(out)) {
    module[fn](matrix, input.byteOffset, out.byteOffset, input.length / width);
    return out;
  }
  const per = kBlockFloats - kBlockFloats % width;
  for (let start = 0; start < input.length; start += per) {
    const end = Math.min(start + per, input.length);
    module.HEAPF32.set(input.subarray(start, end), block >> 2);
    module[fn](matrix, block, block, (end - start) / width);
    out.set(module.HEAPF32.subarray(block >> 2, (block >> 2) + (end - start)), start);
  }
  return out;
}

// ModuleArrays dropped without free() give their floats back when they are
// collected (the registry holds each one's address). A view from .array
// keeps its ModuleArray alive, so that `new ModuleArray(n).array` does not
// lose its floats while the view is used.
const unfreed = new FinalizationRegistry((at) => core._free(at));
const owners = new WeakMap();  // view -> its ModuleArray

// A Float32Array in the module's memory, which the array calls map where
// it is, without copies. Take .array after any call that may grow the
// module's memory (new ModuleArray, Transform.parse and parseHomogeneous):
// growth gives the memory a new ArrayBuffer, and views on the old one are
// detached. free() gives the memory back at once; one that is never freed
// gives it back once neither it nor a view from .array is reachable and
// the engine collects it (a subarray of a view does not keep it).
export class ModuleArray {
  #at = 0;
  #length = 0;
  constructor(length) {
    const module = started();
    if (!Number.isSafeInteger(length) || length < 0) {
      throw new RangeError(`matrix3d: ModuleArray: the length must be a whole number of floats, not ${length}`);
    }
    if (length * 4 > heapMax) {
      throw new RangeError(`matrix3d: ModuleArray: ${length} floats are more than the module's memory can hold ` +
        `(${heapMax} bytes)`);
    }
    const at = length > 0 ? module._malloc(length * 4) : 0;
    if (length > 0 && at === 0) throw new RangeError(`matrix3d: ModuleArray: out of memory for ${length} floats`);
    this.#at = at;
    this.#length = length;
    if (at !== 0) unfreed.register(this, at, this);
    module.HEAPF32.fill(0, at >> 2, (at >> 2) + length);
  }
  get length() {
    return this.#length;
  }
  // A view on the floats, for the module's memory as it is now.
  get array() {
    if (this.#at === 0 && this.#length > 0) throw new Error("matrix3d: ModuleArray: used after free()");
    const view = new Float32Array(started().HEAPF32.buffer, this.#at, this.#length);
    owners.set(view, this);
    return view;
  }
  // Gives the floats back now; views taken before must not be used after.
  // A second free() does nothing.
  free() {
    if (this.#at !== 0) {
      unfreed.unregister(this);
      core._free(this.#at);
    }
    this.#at = 0;
  }
}

// Points x, y, z (3 floats each) mapped through t (w = 1). Into out (a
// Float32Array of the same length, may be points itself) or a new array.
export function applyPoints(t, points, out) {
  return mapArray("applyPoints", 3, "points", "_matrix3DMultiplyPoints", t, points, out);
}

// Directions x, y, z (3 floats each) mapped by t's linear part (w = 0).
export function applyDirections(t, directions, out) {
  return mapArray("applyDirections", 3, "directions", "_matrix3DMultiplyDirections", t, directions, out);
}

// 4-vectors x, y, z, w (4 floats each) mapped through t.
export function applyVectors(t, vectors, out) {
  return mapArray("applyVectors", 4, "vectors", "_matrix3DMultiplyVectors", t, vectors, out);
}

// Many products, 16 floats per matrix in column-major order: out[i] =
// H(a[i]).H(b[i]) (b[i] first, then a[i]); a may be one Transform, the
// parent of every b[i]. out may be a or b.
export function composeMany(a, b, out) {
  const module = started();
  float32Array(b, "b", "composeMany");
  if (b.length % 16 !== 0) {
    throw new RangeError(`matrix3d: composeMany: b has ${b.length} floats, not a multiple of 16`);
  }
  const parent = a instanceof Transform;
  if (!parent) {
    float32Array(a, "a", "composeMany");
    if (a.length !== b.length) {
      throw new RangeError(`matrix3d: composeMany: a has ${a.length} floats, b ${b.length}`);
    }
  }
  if (out === undefined) {
    out = new Float32Array(b.length);
  } else {
    float32Array(out, "out", "composeMany");
    if (out.length !== b.length) {
      throw new RangeError(`matrix3d: composeMany: out has ${out.length} floats, b ${b.length}`);
    }
  }
  if (overlapsPartly(b, out)) b = b.slice();
  if (!parent && overlapsPartly(a, out)) a = a.slice();
  const matrix = parent ? load(0, a[ELEMENTS]) : 0;
  if (inModule(b) && inModule(out) && (parent || inModule(a))) {
    if (parent) module._matrix3DMultiplyEach(out.byteOffset, matrix, b.byteOffset, b.length / 16);
    else module._matrix3DMultiplyMany(out.byteOffset, a.byteOffset, b.byteOffset, b.length / 16);
    return out;
  }
  const per = kBlockFloats >> 1;  // a block each of a and b
  for (let start = 0; start < b.length; start += per) {
    const end = Math.min(start + per, b.length), n = end - start;
    const heap = module.HEAPF32;
    const pa = block, pb = block + n * 4;
    heap.set(b.subarray(start, end), pb >> 2);
    if (parent) {
      module._matrix3DMultiplyEach(pb, matrix, pb, n / 16);
    } else {
      heap.set(a.subarray(start, end), pa >> 2);
      module._matrix3DMultiplyMany(pb, pa, pb, n / 16);
    }
    out.set(module.HEAPF32.subarray(pb >> 2, (pb >> 2) + n), start);
  }
  return out;
}
