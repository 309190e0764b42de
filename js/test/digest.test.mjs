// The corpus digest computed through the JavaScript API equals the native
// x86-64 one (every bit but computed NaNs' payloads).
import assert from "node:assert/strict";
import test from "node:test";

import * as matrix3d from "../dist/matrix3d.mjs";
import { corpusDigest } from "../examples/corpus_digest.mjs";
import { digestDifferences, nativeDigest } from "./native_digest.mjs";

test("corpus digest in node equals the native one", async (t) => {
  const native = nativeDigest(t);
  if (native === null) return;
  await matrix3d.ready;
  assert.deepEqual(digestDifferences(native, corpusDigest(matrix3d)), []);
});

test("the digest comparison sees a changed line", () => {
  const native = "operation raw every\nmultiply 0000000000000001 0000000000000002\nfileWrite 0000000000000003 0000000000000003\n";
  assert.deepEqual(digestDifferences(native, native), []);
  assert.equal(digestDifferences(native, native.replace("0000000000000002", "0000000000000009")).length, 1);
  assert.equal(digestDifferences(native, native.replace(/0000000000000003 /, "0000000000000004 ")).length, 1);
  assert.equal(digestDifferences(native, "operation raw every\n").length, 2);
});
