// The native x86-64 corpus digest (build/tests/corpus_digest's output), and
// the comparison docs/platforms.md states for WebAssembly.
import { existsSync, readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

const defaultPath = fileURLToPath(new URL("../../build/corpus.txt", import.meta.url));

// The native digest's text: MATRIX3D_NATIVE_DIGEST names the file (CI sets
// it); else build/corpus.txt at the top of the tree. Without one the test
// is skipped, but not in CI (CI set), where that is a failure.
export function nativeDigest(t) {
  const path = process.env.MATRIX3D_NATIVE_DIGEST ?? defaultPath;
  if (existsSync(path)) return readFileSync(path, "utf8");
  if (process.env.CI) throw new Error(`no native digest at ${path} (MATRIX3D_NATIVE_DIGEST)`);
  t.skip(`no native digest: run build/tests/corpus_digest > build/corpus.txt, or set MATRIX3D_NATIVE_DIGEST`);
  return null;
}

// Lines of "operation raw nan-counted" by operation.
function parse(text) {
  const lines = new Map();
  for (const line of text.trim().split("\n").slice(1)) {
    const [name, raw, nanCounted] = line.trim().split(/\s+/);
    lines.set(name, { raw, nanCounted });
  }
  return lines;
}

// Raw bits too where no arithmetic runs, for the rotations, whose NaN
// results are one quiet NaN everywhere, and for the inverse, which makes
// none, and for the origin of double points, which holds no NaN. Not for the translation, whose NaN numbers become 0x7fc00000, nor
// for sine, cosine and interpolation, whose NaN results carry a NaN
// argument's payload, which a NaN passed as a JavaScript number keeps or
// not as the engine converts it.
const rawToo = new Set(["fromRotation", "fileWrite", "fileRead", "fileWriteExact", "fileReadExact", "rotationSet", "rotationSetRad",
  "quaternionSet", "quaternionGet", "eulerSet", "eulerGet", "orthonormalize", "inverseTransform", "pointsOrigin"]);

// Lines of functions the package does not expose: the library's private
// inverse trig (the rotations that use it are compared), and the text of
// doubles, the tool's writer.
const privateLines = new Set(["inverseTrig", "doubleText"]);

// The differences between the native digest and one computed in
// JavaScript: every public operation the native program digests must be
// there, with every result bit but for computed NaNs' payloads.
export function digestDifferences(native, js) {
  const want = parse(native), got = parse(js);
  const differences = [];
  for (const [name, line] of want) {
    if (privateLines.has(name)) continue;
    const other = got.get(name);
    if (!other) differences.push(`${name}: not computed in JavaScript`);
    else if (other.nanCounted !== line.nanCounted) differences.push(`${name}: ${other.nanCounted}, native ${line.nanCounted}`);
    else if (rawToo.has(name) && other.raw !== line.raw) differences.push(`${name} (raw): ${other.raw}, native ${line.raw}`);
  }
  return differences;
}
