// The package's names (docs/vocabulary.md): the older names give what the
// new ones give, the Euler angles take either shape, describe and the
// text calls are the library's.
import assert from "node:assert/strict";
import test from "node:test";

import * as matrix3d from "../dist/matrix3d.mjs";

const { Transform, Matrix3DError } = matrix3d;
await matrix3d.ready;

const bitsOf = (floats) => Array.from(new Uint32Array(Float32Array.from(floats).buffer));
const pose = Transform.fromEuler("ZYX", 30, -20, 10).withTranslation(1.5, -2, 1e-3);

test("each older name gives the bits or the text of its new name", () => {
  const text = pose.toText(), rows = pose.toHomogeneousText();
  const pairs = [
    ["rotation", Transform.rotation(1, 2, 3, 40), Transform.fromAxisAngle([1, 2, 3], 40)],
    ["rotationRadians", Transform.rotationRadians(0, -1, 0.5, 2), Transform.fromAxisAngleRadians([0, -1, 0.5], 2)],
    ["withRotation", pose.withRotation(1, 2, 3, 40), pose.withAxisAngle([1, 2, 3], 40)],
    ["withRotationRadians", pose.withRotationRadians(1, 0, 0, 1), pose.withAxisAngleRadians([1, 0, 0], 1)],
    ["quaternion", pose.quaternion(), pose.asQuaternion()],
    ["euler", pose.euler("xzx"), pose.asEuler("xzx")],
    ["parse", Transform.parse(text), Transform.fromText(text)],
    ["parseHomogeneous", Transform.parseHomogeneous(rows), Transform.fromHomogeneousText(rows)],
    ["toExactString", pose.toExactString(), pose.toText()],
    ["toString", pose.toString(), pose.toText({ exact: false })],
    ["toHomogeneousString", pose.toHomogeneousString(), pose.toHomogeneousText()],
  ];
  const value = (x) => (x instanceof Transform ? bitsOf(x.toArray()) : typeof x === "string" ? x : bitsOf(x));
  for (const [name, older, newer] of pairs) assert.deepEqual(value(older), value(newer), name);
  // The new names are the calls themselves, not copies of the old ones.
  assert.notEqual(pose.toText(), pose.toText({ exact: false }));  // the rotation needs more than six decimals
  assert.deepEqual(bitsOf(Transform.fromText(pose.toText()).toArray()), bitsOf(pose.toArray()));
});

test("Euler angles: an array of three, a Float32Array or three numbers give one rotation", () => {
  for (const sequence of ["ZYX", "xyz", "ZXZ", "yxy"]) {
    const want = bitsOf(Transform.fromEuler(sequence, 10, -20.5, 1e-3).toArray());
    assert.deepEqual(bitsOf(Transform.fromEuler(sequence, [10, -20.5, 1e-3]).toArray()), want, sequence);
    assert.deepEqual(bitsOf(Transform.fromEuler(sequence, Float32Array.of(10, -20.5, 1e-3)).toArray()), want, sequence);
    assert.deepEqual(bitsOf(pose.withEuler(sequence, [10, -20.5, 1e-3]).toArray()),
      bitsOf(pose.withEuler(sequence, 10, -20.5, 1e-3).toArray()), sequence);
  }
  // withEuler keeps the translation, as the other with* calls.
  assert.deepEqual(Array.from(pose.withEuler("ZYX", [0, 0, 0]).toArray().subarray(12)), [1.5, -2, Math.fround(1e-3), 1]);
  const wrong = [
    [() => Transform.fromEuler("ZYX", [1, 2]), RangeError, /fromEuler: expected 3 angles, got 2/],
    [() => Transform.fromEuler("ZYX", 1, 2), TypeError, /expected a number, not undefined/],
    [() => Transform.fromEuler("ZYX", "1", 2, 3), TypeError, /expected a number, not string/],
    [() => pose.withEuler("ZYX", null), TypeError, /withEuler: expected the angles as 3 numbers, or an array of 3/],
  ];
  for (const [call, type, message] of wrong) assert.throws(call, (e) => e instanceof type && message.test(e.message), String(message));
});

test("axis and angle: the axis as three numbers, an array or a Float32Array; rows as 9 numbers or 3 of 3", () => {
  const want = bitsOf(Transform.rotation(1, -2, 0.5, 33).toArray());
  assert.deepEqual(bitsOf(Transform.fromAxisAngle(Float32Array.of(1, -2, 0.5), 33).toArray()), want);
  assert.throws(() => Transform.fromAxisAngle([1, 2], 33), /^RangeError: matrix3d: fromAxisAngle: expected the axis as 3 numbers, got 2/);
  assert.throws(() => Transform.fromAxisAngle(1, 33), /^TypeError: matrix3d: fromAxisAngle: expected the axis as 3 numbers/);
  const rows = [[0, -1, 0], [1, 0, 0], [0, 0, 1]];
  assert.deepEqual(bitsOf(Transform.fromRotationMatrix(rows).toArray()), bitsOf(Transform.fromRotationMatrix(rows.flat()).toArray()));
  assert.throws(() => Transform.fromRotationMatrix([[1, 0, 0], [0, 1], [0, 0, 1]]), /row 1 has 2 numbers, not 3/);
});

test("fromText refuses a 4x4 text and names fromHomogeneousText, which reads it", () => {
  const rows = pose.toHomogeneousText();
  assert.deepEqual(bitsOf(Transform.fromHomogeneousText(rows).toArray()), bitsOf(pose.toArray()));
  assert.throws(() => Transform.fromText(rows), (e) => e instanceof Matrix3DError &&
    e.message.endsWith(": read it with Transform.fromHomogeneousText") && !e.message.includes("parse"));
  assert.throws(() => Transform.parse(rows), (e) => e.message.endsWith(": read it with Transform.parseHomogeneous"));
});

// The text of the library's matrix3DDescribeChecked, called directly with
// room for all of it.
function libraryDescription(t, sequences) {
  const core = matrix3d._core();
  const size = 1 << 20;
  const at = core._malloc(size + 64 + 4096);
  try {
    const m = at, list = at + 64, text = list + 4096, length = text + size - 8;
    core.HEAPF32.set(t.toArray(), m >> 2);
    let next = list + 4 * sequences.length;
    sequences.forEach((name, n) => {
      core.HEAPU32[(list >> 2) + n] = next;
      const bytes = new TextEncoder().encode(`${name}\0`);
      core.HEAPU8.set(bytes, next);
      next += bytes.length;
    });
    assert.equal(core._matrix3DDescribeChecked(m, list, sequences.length, text, size - 8, length, 0, 0), 0);
    return new TextDecoder().decode(core.HEAPU8.subarray(text, text + core.HEAPU32[length >> 2]));
  } finally {
    core._free(at);
  }
}

test("describe is the library's description, with a line per Euler sequence asked for", () => {
  const turn = Transform.fromText("0 -1 0\n1 0 0\n0 0 1\n2 0 1\n");
  const text = turn.describe(["ZYX", "xyz"]);
  assert.equal(text, libraryDescription(turn, ["ZYX", "xyz"]));
  assert.deepEqual(text.split("\n").map((line) => line.slice(0, line.indexOf(":"))),
    ["translation", "rotation", "quaternion", "euler ZYX", "euler xyz", "determinant", "orthonormality", "verdict", ""]);
  assert.equal(turn.describe("ZYX"), turn.describe(["ZYX"]));
  assert.equal(new Transform().describe(), libraryDescription(new Transform(), []));
  assert.equal(new Transform([2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]).describe(),
    libraryDescription(new Transform([2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]), []));
  // More text than the first buffer holds: asked again with room for it.
  const many = Array.from({ length: 300 }, (_, i) => ["ZYX", "xzx", "YXY"][i % 3]);
  const long = pose.describe(many);
  assert.ok(long.length > 8192);
  assert.equal(long, libraryDescription(pose, many));
  assert.throws(() => pose.describe(5), /^TypeError: matrix3d: describe: euler must be a sequence name or an array of them/);
});

test("fileFormat is the library's five lines", () => {
  const lines = matrix3d.fileFormat().split("\n");
  assert.equal(lines.length, 6);
  assert.equal(lines[5], "");
  assert.match(lines[0], /Matrix3D File Format/);
});
