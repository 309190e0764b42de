// The WebAssembly module (the factory createMatrix3DModule comes before
// the package's modules in dist/): its start, and the scratch memory the
// calls pass their matrices and texts through.
import { Matrix3DError } from "./errors.js";

export const version = "@MATRIX3D_VERSION@";

export let core = null;  // the module, once started
let lastMessage = "";    // the last line the module wrote to standard error
export let scratch = 0;  // three matrices and a text buffer in module memory
export const kMatrixBytes = 64;
export const kTextBytes = 4096;  // a matrix file is at most 12 * 48 bytes
export const kText = 3 * kMatrixBytes;  // where the text buffer starts in scratch
// The array calls' block: floats copied in, mapped and copied out a block
// at a time, so that memory stays small whatever the count.
export const kBlockFloats = 1 << 15;
export let block = 0;    // the array calls' block in module memory (kBlockFloats)
export let heapMax = 0;  // the most bytes the module's memory may grow to

// Resolves once the module has started (WebAssembly compiles
// asynchronously): await it once before the first call.
export const ready = createMatrix3DModule({
  print: () => {},
  printErr: (line) => { lastMessage = String(line); },
  // The library ends the process on what it refuses; the calls below check
  // all of that first. Should it still happen, it is an exception here.
  quit: (status) => { throw new Matrix3DError(lastMessage || `matrix3d: exit status ${status}`); },
}).then((module) => {
  scratch = module._malloc(kText + kTextBytes);
  block = module._malloc(kBlockFloats * 4);
  if (scratch === 0 || block === 0) throw new RangeError("matrix3d: out of memory starting the module");
  heapMax = module._m3dJsHeapMax() >>> 0;  // a size_t, which comes back as a signed 32-bit number
  core = module;
  return undefined;
});

export function started() {
  if (core === null) throw new Error("matrix3d: not started yet: await ready first");
  return core;
}

// The matrix at slot i (0..2) of the scratch area, loaded with m.
export function load(i, m) {
  const at = scratch + i * kMatrixBytes;
  core.HEAPF32.set(m, at >> 2);
  return at;
}

// The `count` floats at `at`, a copy (16: a matrix).
export function unload(at, count = 16) {
  return core.HEAPF32.slice(at >> 2, (at >> 2) + count);
}

// The C string at `at` in module memory (at most kTextBytes).
export function messageAt(at) {
  const heap = core.HEAPU8;
  let end = at;
  while (end < at + kTextBytes && heap[end] !== 0) end++;
  return new TextDecoder().decode(heap.subarray(at, end));
}
