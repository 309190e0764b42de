// The WebAssembly module (the factory createMatrix3DModule comes before
// the package's modules in dist/): its start, and the scratch memory the
// calls pass their matrices and texts through.
import { Matrix3DError } from "./errors.js";

export const version = "@MATRIX3D_VERSION@";

export let core = null;  // the module, once started
let lastMessage = "";    // the last line the module wrote to standard error
export let scratch = 0;  // three matrices, a text buffer and a string buffer in module memory
export const kMatrixBytes = 64;
export const kTextBytes = 4096;  // a matrix file is at most 12 * 48 bytes
export const kText = 3 * kMatrixBytes;  // where the text buffer starts in scratch
export const kMessageBytes = 256;  // MATRIX3D_MESSAGE_SIZE: every message but one quoting a long string
// Where a string argument and the message quoting it go, when they fit:
// a call allocates nothing (which could grow the memory) but for a longer one.
const kString = kText + kTextBytes;
const kStringBytes = 1024;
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
  // The library ends the process on what it refuses; the package calls its
  // checked forms, which return instead. Should it still happen, it is an
  // exception here.
  quit: (status) => { throw new Matrix3DError(lastMessage || `matrix3d: exit status ${status}`); },
}).then((module) => {
  scratch = module._malloc(kString + kStringBytes);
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

// The C string at `at` in module memory (at most `size` bytes).
export function messageAt(at, size = kTextBytes) {
  const heap = core.HEAPU8;
  let end = at;
  while (end < at + size && heap[end] !== 0) end++;
  return new TextDecoder().decode(heap.subarray(at, end));
}

// Calls the library's checked form fn with args, then the scratch text
// buffer for its message: a refused input is the library's line, thrown
// as a Matrix3DError. The package adds no check and no text of its own.
export function callChecked(fn, ...args) {
  const message = scratch + kText;
  if (core[fn](...args, message, kTextBytes) !== 0) throw new Matrix3DError(messageAt(message));
}

// The same for a call that takes a string of the caller's (an Euler
// sequence): call(at, message, size) gets the string's UTF-8 bytes at `at`
// as a C string and a message buffer that holds the line quoting it whole.
export function callCheckedWithString(text, what, call) {
  const module = started();
  if (typeof text !== "string") throw new TypeError(`matrix3d: ${what}: the sequence must be a string`);
  // A C string holds no NUL: the call would see a shorter sequence.
  if (text.includes("\0")) throw new RangeError(`matrix3d: ${what}: the sequence holds a NUL character`);
  const bytes = new TextEncoder().encode(text);
  const size = bytes.length + kMessageBytes;
  const fits = bytes.length + 1 + size <= kStringBytes;
  const at = fits ? scratch + kString : module._malloc(bytes.length + 1 + size);
  if (at === 0) throw new RangeError(`matrix3d: ${what}: out of memory for ${bytes.length} bytes`);
  try {
    module.HEAPU8.set(bytes, at);
    module.HEAPU8[at + bytes.length] = 0;
    const message = at + bytes.length + 1;
    if (call(at, message, size) !== 0) throw new Matrix3DError(messageAt(message, size));
  } finally {
    if (!fits) module._free(at);
  }
}

// The module itself, for the package's tests and its digest example, which
// call the library's functions directly: not part of the API.
export function _core() {
  return started();
}
