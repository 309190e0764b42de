// The array calls: whole Float32Arrays of points, directions, 4-vectors
// and matrices through the library's array functions. The caller's floats
// are copied into module memory a block at a time, mapped by one call per
// block and copied out, so that no call is made per point and memory stays
// small whatever the count. Arrays that live in the module's memory
// (ModuleArray) are mapped where they are, without copies: twice as fast
// for a million points.
import { float32Array, isDetached } from "./args.js";
import { block, callChecked, core, heapMax, kBlockFloats, load, scratch, started } from "./core.js";
import { ELEMENTS, Transform, transformArgument } from "./transform.js";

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
    callChecked(fn, matrix, input.byteOffset, out.byteOffset, input.length / width);
    return out;
  }
  const per = kBlockFloats - kBlockFloats % width;
  // One call at least: the library may refuse the transform itself (the
  // normals of a singular block), whatever the count.
  let start = 0;
  do {
    const end = Math.min(start + per, input.length);
    module.HEAPF32.set(input.subarray(start, end), block >> 2);
    callChecked(fn, matrix, block, block, (end - start) / width);
    out.set(module.HEAPF32.subarray(block >> 2, (block >> 2) + (end - start)), start);
    start = end;
  } while (start < input.length);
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

// A Float64Array argument of the double path, checked as float32Array checks.
function float64Array(value, name, call) {
  if (!(value instanceof Float64Array)) {
    const what = value === null ? "null" : (value?.constructor?.name ?? typeof value);
    throw new TypeError(`matrix3d: ${call}: ${name} must be a Float64Array, not ${what}`);
  }
  if (isDetached(value)) throw new TypeError(`matrix3d: ${call}: ${name} is detached (its ArrayBuffer was transferred)`);
  return value;
}

// The doubles at `at` in module memory, as a view on it now.
function heapDoubles(at, count) {
  return new Float64Array(core.HEAPF32.buffer, at, count);
}

// The blocks of double points: half the float block's bytes, whole points.
const kBlockDoubles = (kBlockFloats >> 1) - ((kBlockFloats >> 1) % 3);

// The library's origin for points (matrix3DPointsOriginChecked), of the
// whole array, taken block by block: the first block that holds a point
// with three finite coordinates is the one the library picks it from.
function originOf(points) {
  started();
  const origin = scratch + 64;  // the second matrix slot: 24 bytes
  let start = 0;
  for (;;) {
    const end = Math.min(start + kBlockDoubles, points.length);
    const part = points.subarray(start, end);
    let finite = end >= points.length;  // the last block decides, finite or not
    for (let i = 0; i + 2 < part.length && !finite; i += 3) {
      finite = Number.isFinite(part[i]) && Number.isFinite(part[i + 1]) && Number.isFinite(part[i + 2]);
    }
    if (finite) {
      heapDoubles(block, part.length).set(part);
      callChecked("_matrix3DPointsOriginChecked", block, part.length / 3, origin);
      return heapDoubles(origin, 3).slice();
    }
    start = end;
  }
}

// The origin option: three numbers.
function originOption(origin, call) {
  if (origin == null || typeof origin.length !== "number" || origin.length !== 3 ||
      !Array.from(origin).every((x) => typeof x === "number")) {
    throw new TypeError(`matrix3d: ${call}: origin must be three numbers [x, y, z]`);
  }
  return Float64Array.from(origin);
}

// Float64Array points mapped from a local origin, in double
// (matrix3DMultiplyPointsFromOriginChecked), a block at a time.
function mapDoublePoints(call, t, points, out, origin) {
  started();
  const m = transformArgument(t, call);
  float64Array(points, "points", call);
  if (points.length % 3 !== 0) {
    throw new RangeError(`matrix3d: ${call}: points has ${points.length} numbers, not a multiple of 3`);
  }
  if (out === undefined) {
    out = new Float64Array(points.length);
  } else {
    float64Array(out, "out", call);
    if (out.length !== points.length) {
      throw new RangeError(`matrix3d: ${call}: out has ${out.length} numbers, points ${points.length}`);
    }
  }
  if (overlapsPartly(points, out)) points = points.slice();
  const o = origin === undefined ? originOf(points) : originOption(origin, call);
  const matrix = load(0, m);
  const at = scratch + 64;
  heapDoubles(at, 3).set(o);
  // The library checks a block's points before it writes any; so that a
  // refused later block leaves out as it was, several blocks are mapped
  // into a copy first.
  const images = points.length > kBlockDoubles ? new Float64Array(points.length) : out;
  let start = 0;
  do {
    const end = Math.min(start + kBlockDoubles, points.length);
    heapDoubles(block, end - start).set(points.subarray(start, end));
    callChecked("_matrix3DMultiplyPointsFromOriginChecked", matrix, at, block, block, (end - start) / 3);
    images.set(heapDoubles(block, end - start), start);
    start = end;
  } while (start < points.length);
  if (images !== out) out.set(images);
  return out;
}

// Points x, y, z mapped through t (w = 1). A Float32Array (3 floats a
// point) as matrix3DMultiplyPoints maps it; a Float64Array from a local
// origin, in double (options.origin, or the library's origin of the
// points). Into out (of the same type and length, may be points itself)
// or a new array. out may be left out: applyPoints(t, points, { origin }).
export function applyPoints(t, points, out, options) {
  if (options === undefined && out !== undefined && !ArrayBuffer.isView(out) && typeof out === "object") {
    options = out;
    out = undefined;
  }
  const origin = options?.origin;
  if (points instanceof Float64Array) return mapDoublePoints("applyPoints", t, points, out, origin);
  if (origin !== undefined) {
    throw new TypeError("matrix3d: applyPoints: origin is for Float64Array points, not " +
      (points?.constructor?.name ?? typeof points));
  }
  return mapArray("applyPoints", 3, "points", "_matrix3DMultiplyPointsChecked", t, points, out);
}

// The origin applyPoints takes for Float64Array points when none is given
// (matrix3DPointsOriginChecked): the first point whose three coordinates
// are finite, each rounded to a whole number; 0 0 0 if there is none.
export function pointsOrigin(points) {
  float64Array(points, "points", "pointsOrigin");
  if (points.length % 3 !== 0) {
    throw new RangeError(`matrix3d: pointsOrigin: points has ${points.length} numbers, not a multiple of 3`);
  }
  return originOf(points);
}

// Surface normals x, y, z (3 floats each), perpendicular to the mapped
// surface and of their length (matrix3DMultiplyNormalsChecked).
export function applyNormals(t, normals, out) {
  return mapArray("applyNormals", 3, "normals", "_matrix3DMultiplyNormalsChecked", t, normals, out);
}

// Directions x, y, z (3 floats each) mapped by t's linear part (w = 0).
export function applyDirections(t, directions, out) {
  return mapArray("applyDirections", 3, "directions", "_matrix3DMultiplyDirectionsChecked", t, directions, out);
}

// 4-vectors x, y, z, w (4 floats each) mapped through t.
export function applyVectors(t, vectors, out) {
  return mapArray("applyVectors", 4, "vectors", "_matrix3DMultiplyVectorsChecked", t, vectors, out);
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
    if (parent) callChecked("_matrix3DMultiplyEachChecked", out.byteOffset, matrix, b.byteOffset, b.length / 16);
    else callChecked("_matrix3DMultiplyManyChecked", out.byteOffset, a.byteOffset, b.byteOffset, b.length / 16);
    return out;
  }
  const per = kBlockFloats >> 1;  // a block each of a and b
  for (let start = 0; start < b.length; start += per) {
    const end = Math.min(start + per, b.length), n = end - start;
    const heap = module.HEAPF32;
    const pa = block, pb = block + n * 4;
    heap.set(b.subarray(start, end), pb >> 2);
    if (parent) {
      callChecked("_matrix3DMultiplyEachChecked", pb, matrix, pb, n / 16);
    } else {
      heap.set(a.subarray(start, end), pa >> 2);
      callChecked("_matrix3DMultiplyManyChecked", pb, pa, pb, n / 16);
    }
    out.set(module.HEAPF32.subarray(pb >> 2, (pb >> 2) + n), start);
  }
  return out;
}
