// The arguments of the calls: numbers as floats, Float32Arrays and arrays
// of numbers, checked for their JavaScript types and lengths.
const f32 = new Float32Array(1);
const u32 = new Uint32Array(f32.buffer);

// A number as a float, a NaN as 0x7fc00000.
export function toFloatBits(x) {
  if (typeof x !== "number") throw new TypeError(`matrix3d: expected a number, not ${typeof x}`);
  if (Number.isNaN(x)) return 0x7fc00000;
  f32[0] = x;
  return u32[0];
}

// A number as the float the C call receives (rounded to nearest).
export function toFloat(x) {
  if (typeof x !== "number") throw new TypeError(`matrix3d: expected a number, not ${typeof x}`);
  return Math.fround(x);
}

// A view whose ArrayBuffer was transferred. Engines without
// ArrayBuffer.prototype.detached: such a buffer has no bytes, and slice()
// throws on it.
export function isDetached(array) {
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
export function float32Array(value, name, call) {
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

// Floats from a Float32Array (bits kept) or an array of numbers (a NaN as
// 0x7fc00000), of any length: the caller checks it.
export function floatsOf(values, call, expected) {
  if (values instanceof Float32Array) {
    if (isDetached(values)) throw new TypeError(`matrix3d: ${call}: the array is detached`);
    return values;
  }
  if (values == null || typeof values.length !== "number") {
    throw new TypeError(`matrix3d: ${call}: expected ${expected}`);
  }
  const floats = new Float32Array(values.length);
  const bits = new Uint32Array(floats.buffer);
  for (let i = 0; i < values.length; i++) bits[i] = toFloatBits(values[i]);
  return floats;
}

// 16 floats from a Float32Array (bits kept) or an array of numbers.
export function sixteen(values, what) {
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
