// Text: the matrix file and the 4x4 text, written and read by the
// library's writers and checked readers (matrix3d_js.c puts them on
// streams over module memory).
import { core, kText, kTextBytes, load, messageAt, scratch, started, unload } from "./core.js";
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
