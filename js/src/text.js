// Text: the matrix file and the 4x4 text, written and read by the
// library's writers and checked readers (matrix3d_js.c puts them on
// streams over module memory), the description of a transform and of the
// file format.
import {
  core, kMatrixBytes, kMessageBytes, kText, kTextBytes, load, messageAt, scratch, started, unload,
} from "./core.js";
import { Matrix3DError } from "./errors.js";

// What one of the library's writers (the module's m3dJs call named
// `writer`) writes of the 16 elements, as a string.
export function writtenText(writer, elements, method, what) {
  started();
  const m = load(0, elements);
  const text = scratch + kText;
  const length = core[writer](text, kTextBytes, m);
  if (length < 0) throw new Matrix3DError(`matrix3d: ${method}: ${what} did not fit its buffer`);
  return new TextDecoder().decode(core.HEAPU8.subarray(text, text + length));
}

// The elements read from text by one of the checked readers of
// matrix3d_js.c; `instead` follows the reader's message when it finds a
// text of the other kind (status 3), to say which call reads it.
export function readText(call, fn, text, instead) {
  const module = started();
  if (typeof text !== "string") throw new TypeError(`matrix3d: ${call}: expected a string`);
  const bytes = new TextEncoder().encode(text);
  const at = module._malloc(bytes.length + 1);
  if (at === 0) throw new RangeError(`matrix3d: ${call}: out of memory for ${bytes.length} bytes`);
  try {
    module.HEAPU8.set(bytes, at);
    const message = scratch + kText;
    const m = scratch;
    const status = module[fn](at, bytes.length, m, message, kTextBytes);
    if (status === 3) throw new Matrix3DError(`${messageAt(message)}: ${instead}`);
    if (status !== 0) throw new Matrix3DError(messageAt(message));
    return unload(m);
  } finally {
    module._free(at);
  }
}

// The Euler sequences of describe: none, one (a string) or an array of
// them, as strings the library takes or refuses.
function sequencesOf(euler) {
  if (euler === undefined || euler === null) return [];
  const names = typeof euler === "string" ? [euler] : [...checkedIterable(euler)];
  for (const name of names) {
    if (typeof name !== "string") throw new TypeError("matrix3d: describe: the sequence must be a string");
    // A C string holds no NUL: the call would see a shorter sequence.
    if (name.includes("\0")) throw new RangeError("matrix3d: describe: the sequence holds a NUL character");
  }
  return names;
}

function checkedIterable(euler) {
  if (typeof euler?.[Symbol.iterator] !== "function") {
    throw new TypeError("matrix3d: describe: euler must be a sequence name or an array of them");
  }
  return euler;
}

// What the elements are, as `matrix3d describe` prints it
// (matrix3DDescribeChecked), with a line for each Euler sequence asked
// for. The sequences (a pointer to each, then the strings) and the message
// in memory of their own, the text in the scratch buffer or, longer, in
// memory of its own too.
export function description(elements, euler) {
  const module = started();
  const m = load(0, elements);
  const encoded = sequencesOf(euler).map((name) => new TextEncoder().encode(name));
  const stringBytes = encoded.reduce((sum, bytes) => sum + bytes.length + 1, 0);
  const longest = encoded.reduce((most, bytes) => Math.max(most, bytes.length), 0);
  const messageSize = kMessageBytes + longest;
  const block = module._malloc(4 * encoded.length + stringBytes + messageSize);
  if (block === 0) throw new RangeError("matrix3d: describe: out of memory for the sequences");
  try {
    let at = block + 4 * encoded.length;
    encoded.forEach((bytes, n) => {
      module.HEAPU32[(block >> 2) + n] = at;
      module.HEAPU8.set(bytes, at);
      module.HEAPU8[at + bytes.length] = 0;
      at += bytes.length + 1;
    });
    const message = at;
    const length = scratch + 2 * kMatrixBytes;  // the size_t the call sets
    for (let size = kTextBytes; ;) {
      const own = size > kTextBytes;
      const text = own ? module._malloc(size) : scratch + kText;
      if (text === 0) throw new RangeError(`matrix3d: describe: out of memory for ${size} bytes`);
      try {
        const status = module._matrix3DDescribeChecked(m, block, encoded.length, text, size, length, message,
          messageSize);
        if (status !== 0) throw new Matrix3DError(messageAt(message, messageSize));
        const bytes = module.HEAPU32[length >> 2];
        if (bytes < size) return new TextDecoder().decode(module.HEAPU8.subarray(text, text + bytes));
        size = bytes + 1;  // cut: again, with room for all of it
      } finally {
        if (own) module._free(text);
      }
    }
  } finally {
    module._free(block);
  }
}

// The five-line description of the matrix file format (matrix3DFileFormat).
export function fileFormat() {
  started();
  const text = scratch + kText;
  const length = core._m3dJsFileFormat(text, kTextBytes);
  if (length < 0) throw new Matrix3DError("matrix3d: fileFormat: the text did not fit its buffer");
  return new TextDecoder().decode(core.HEAPU8.subarray(text, text + length));
}
