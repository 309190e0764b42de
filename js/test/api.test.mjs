// The Transform class and the errors of every call: exceptions with clear
// messages, the module working on after each.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import test from "node:test";
import { fileURLToPath } from "node:url";

import * as matrix3d from "../dist/matrix3d.mjs";

const { Transform, Matrix3DError, ModuleArray, applyPoints, applyDirections, applyVectors, composeMany, sinCos } = matrix3d;
await matrix3d.ready;

const bitsOf = (floats) => Array.from(new Uint32Array(Float32Array.from(floats).buffer));
// The bits, each NaN as one NaN: which NaN arithmetic makes is the engine's
// and the compiler's operand order's in WebAssembly (docs/exactness.md#nan-payloads).
const numberBitsOf = (floats) => bitsOf(floats).map((b) => ((b & 0x7fffffff) > 0x7f800000 ? 0x7fc00000 : b));
const detached = () => {
  const array = new Float32Array(3);
  structuredClone(array.buffer, { transfer: [array.buffer] });
  return array;
};

test("storage order: element 4c + r is row r, column c; the translation is 12..14", () => {
  assert.deepEqual(Array.from(Transform.translation(1, 2, 3).toArray()),
    [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1]);
  const m = Transform.fromRotationMatrix([1, 2, 3, 4, 5, 6, 7, 8, 9]).toArray();
  assert.deepEqual(Array.from(m), [1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 0, 0, 0, 1]);
  assert.deepEqual(Array.from(new Transform(m).toArray()), Array.from(m));
  assert.deepEqual(Array.from(new Transform().toArray()), Array.from(Transform.identity().toArray()));
});

test("multiply applies its argument first; premultiply the other way; inverse undoes a pose", () => {
  const turn = Transform.fromRotationMatrix([0, -1, 0, 1, 0, 0, 0, 0, 1]);
  const move = Transform.translation(1, 2, 3);
  assert.deepEqual(Array.from(move.multiply(turn).applyPoint(1, 0, 0)), [1, 3, 3]);
  assert.deepEqual(Array.from(move.premultiply(turn).applyPoint(1, 0, 0)), [-2, 2, 3]);
  assert.deepEqual(Array.from(move.multiply(turn).inverse().applyPoint(1, 3, 3)), [1, 0, 0]);
  assert.deepEqual(Array.from(turn.applyVector([1, 0, 0, 0])), [0, 1, 0, 0]);
  assert.deepEqual(Array.from(move.withTranslation(4, 5, 6).applyPoint(0, 0, 0)), [4, 5, 6]);
  // The with* rotations keep the translation.
  assert.deepEqual(Array.from(move.withRotation(0, 0, 1, 90).applyPoint(1, 0, 0)), [1, 3, 3]);
  assert.deepEqual(Array.from(move.withEuler("zyx", 90, 0, 0).applyPoint(1, 0, 0)), [1, 3, 3]);
});

test("Float32Arrays keep their bits; NaN numbers become 0x7fc00000", () => {
  const m = new Float32Array(16);
  new Uint32Array(m.buffer).set([0x7f800001, 0xffc00123, 0x80000000, 0x00000001]);
  assert.deepEqual(bitsOf(new Transform(m).toArray()), bitsOf(m));
  const t = Transform.translation(NaN, -NaN, -0).toArray();
  assert.deepEqual(bitsOf(t.subarray(12, 15)), [0x7fc00000, 0x7fc00000, 0x80000000]);
  assert.deepEqual(bitsOf(new Transform(Array.from({ length: 16 }, () => NaN)).toArray()),
    Array(16).fill(0x7fc00000));
});

test("toString writes the matrix file; parse reads it back", () => {
  const text = Transform.translation(10, 0, -2.5).toString();
  assert.equal(text,
    "       1.000000        0.000000        0.000000 \n" +
    "       0.000000        1.000000        0.000000 \n" +
    "       0.000000        0.000000        1.000000 \n" +
    "      10.000000        0.000000       -2.500000 ");
  const odd = Transform.translation(-Infinity, 1e30, 0.1).toString();
  assert.match(odd, /-inf 1000000015047466219876688855040\.000000 +0\.100000 $/);
  assert.deepEqual(Array.from(Transform.parse(text).toArray()), Array.from(Transform.translation(10, 0, -2.5).toArray()));
  assert.deepEqual(Array.from(Transform.parse("0,-1,0\r\n1 0 0\r\n0 0 1\r\n2 0 1").applyPoint(1, 0, 0)), [2, 1, 1]);
});

const t = Transform.identity();
const f32 = (n) => new Float32Array(n);
const refusals = [
  ["new Transform(5)", () => new Transform(5), TypeError, /expected 16 numbers/],
  ["new Transform([1, 2])", () => new Transform([1, 2]), RangeError, /expected 16 numbers, got 2/],
  ["new Transform(detached)", () => new Transform(detached()), TypeError, /detached/],
  ["translation('1', 2, 3)", () => Transform.translation("1", 2, 3), TypeError, /expected a number, not string/],
  ["fromRotationMatrix([1, 2, 3])", () => Transform.fromRotationMatrix([1, 2, 3]), RangeError, /9 numbers \(3 rows of 3\), got 3/],
  ["parse(5)", () => Transform.parse(5), TypeError, /expected a string/],
  ["multiply({})", () => t.multiply({}), TypeError, /multiply: expected a Transform/],
  ["premultiply(null)", () => t.premultiply(null), TypeError, /premultiply: expected a Transform/],
  ["applyVector([1, 2, 3])", () => t.applyVector([1, 2, 3]), RangeError, /4 numbers \(x, y, z, w\), got 3/],
  ["applyPoints(t, [1, 2, 3])", () => applyPoints(t, [1, 2, 3]), TypeError, /points must be a Float32Array, not Array/],
  ["applyPoints(t, Int32Array)", () => applyPoints(t, new Int32Array(3)), TypeError, /not Int32Array/],
  ["applyPoints({}, points)", () => applyPoints({}, f32(3)), TypeError, /applyPoints: expected a Transform/],
  ["applyPoints(t, 4 floats)", () => applyPoints(t, f32(4)), RangeError, /points has 4 floats, not a multiple of 3/],
  ["applyPoints(t, 3, out 6)", () => applyPoints(t, f32(3), f32(6)), RangeError, /out has 6 floats, points 3/],
  ["applyPoints(t, detached)", () => applyPoints(t, detached()), TypeError, /points is detached/],
  ["applyPoints(t, points, detached)", () => applyPoints(t, f32(3), detached()), TypeError, /out is detached/],
  ["applyDirections(t, 5 floats)", () => applyDirections(t, f32(5)), RangeError, /directions has 5 floats/],
  ["applyVectors(t, 6 floats)", () => applyVectors(t, f32(6)), RangeError, /vectors has 6 floats, not a multiple of 4/],
  ["composeMany(a 16, b 32)", () => composeMany(f32(16), f32(32)), RangeError, /a has 16 floats, b 32/],
  ["composeMany(t, b 8)", () => composeMany(t, f32(8)), RangeError, /b has 8 floats, not a multiple of 16/],
  ["composeMany(t, b, out 32)", () => composeMany(t, f32(16), f32(32)), RangeError, /out has 32 floats, b 16/],
  ["composeMany('a', b)", () => composeMany("a", f32(16)), TypeError, /a must be a Float32Array/],
];

test("refusals are exceptions with clear messages, and the module works on", () => {
  const before = Transform.translation(1, 2, 3).multiply(Transform.translation(4, 5, 6)).toString();
  for (const [what, call, type, message] of refusals) {
    assert.throws(call, (error) => error instanceof type && message.test(error.message) &&
      error.message.startsWith("matrix3d: "), what);
    assert.equal(Transform.translation(1, 2, 3).multiply(Transform.translation(4, 5, 6)).toString(), before, what);
  }
});

test("calls before ready say to await it", () => {
  const cjs = fileURLToPath(new URL("../dist/matrix3d.cjs", import.meta.url));
  const out = execFileSync(process.execPath, ["-e",
    `const m = require(${JSON.stringify(cjs)});
     try { m.Transform.identity(); } catch (e) { console.log(e.message); }
     m.ready.then(() => console.log(m.Transform.identity().toArray()[15]));`], { encoding: "utf8" });
  assert.equal(out, "matrix3d: not started yet: await ready first\n1\n");
});

test("a malformed matrix file is a Matrix3DError with the C reader's message", () => {
  const cases = [
    ["", "Matrix File is Wrong!!"],
    ["1 2 3\n4 5 6\n7 8 9\n", "Matrix File is Wrong!!"],
    ["1 2 3\n4 5 6\n7 8 9\n1 2", "Field 3 is missing: in stringGetNthRealData"],
    ["1 2 x\n4 5 6\n7 8 9\n1 2 3", "Field 3 is not a number: in stringGetNthRealData"],
  ];
  for (const [text, message] of cases) {
    assert.throws(() => Transform.parse(text), (error) => error instanceof Matrix3DError &&
      error.name === "Matrix3DError" && error.message === message, JSON.stringify(text));
  }
  assert.equal(Transform.parse("1 0 0\n0 1 0\n0 0 1\n7 8 9").applyPoint(0, 0, 0)[2], 9);
});

// A 4x4 matrix row by row, as PDAL, Open3D and CloudCompare write one.
const homogeneous = "1 0 0 10\n0 1 0 20\n0 0 1 30\n0 0 0 1\n";

test("parse refuses a 4x4 matrix row by row and says which call reads it", () => {
  for (const text of [homogeneous, homogeneous.replaceAll("\n", "\r\n"), "0 -1 0 1.5\n1 0 0 2\n0 0 1 3\n0 0 0 1"]) {
    assert.throws(() => Transform.parse(text), (error) => error instanceof Matrix3DError && error.message ===
      "Matrix File is a 4x4 matrix written row by row (four numbers a line, the last 0 0 0 1), not a matrix file: " +
      "read it with Transform.parseHomogeneous", JSON.stringify(text));
  }
});

test("parseHomogeneous reads the 4x4 text, toHomogeneousString writes it without loss", () => {
  assert.deepEqual(bitsOf(Transform.parseHomogeneous(homogeneous).toArray()),
    bitsOf(Transform.translation(10, 20, 30).toArray()));
  assert.equal(Transform.translation(10, 20, 30).toHomogeneousString(),
    "       1.000000        0.000000        0.000000       10.000000 \n" +
    "       0.000000        1.000000        0.000000       20.000000 \n" +
    "       0.000000        0.000000        1.000000       30.000000 \n" +
    "       0.000000        0.000000        0.000000        1.000000 \n");
  // Any floats in the first three rows come back bit for bit, NaN payloads too; a
  // signalling NaN comes back quiet, as from the matrix file.
  const quiet = (bits) => bits.map((b) => ((b & 0x7fffffff) > 0x7f800000 ? (b | 0x400000) >>> 0 : b));
  for (const seed of [1, 2, 3, 4]) {
    const m = hardFloats(16, seed);
    for (const [i, x] of [[3, 0], [7, 0], [11, 0], [15, 1]]) m[i] = x;
    const t = new Transform(m);
    assert.deepEqual(bitsOf(Transform.parseHomogeneous(t.toHomogeneousString()).toArray()), quiet(bitsOf(m)),
      t.toHomogeneousString());
  }
});

test("parseHomogeneous refuses what is not a 4x4 affine matrix with the reader's message", () => {
  const cases = [
    ["", "has 0 numbers, needs 16 (a 4x4 matrix, row by row)"],
    ["1 0 0\n0 1 0\n0 0 1\n7 8 9", "has 12 numbers, needs 16 (a 4x4 matrix, row by row)"],
    [homogeneous.replace("0 0 0 1", "0 0 0 2"), "the last row is 0 0 0 2, not 0 0 0 1: not an affine transform"],
    [homogeneous.replace("20", "2x"), "line 2, field 4 is not a number"],
    [`${homogeneous}5\n`, "line 5: more than 16 numbers (a 4x4 matrix, row by row)"],
  ];
  for (const [text, message] of cases) {
    assert.throws(() => Transform.parseHomogeneous(text), (error) => error instanceof Matrix3DError &&
      error.message === message, JSON.stringify(text));
  }
  assert.throws(() => Transform.parseHomogeneous(null), /^TypeError: matrix3d: parseHomogeneous: expected a string/);
});

test("memory growth: results stay right after the module's memory grows", () => {
  const pose = Transform.translation(1, 2, 3).multiply(Transform.fromRotationMatrix([0, -1, 0, 1, 0, 0, 0, 0, 1]));
  const before = pose.inverse().toString();
  // A matrix file with a 64 MiB line after it: the reader's copy grows memory.
  const big = `${pose.toString()}\n${"#".repeat(64 << 20)}`;
  assert.equal(Transform.parse(big).inverse().toString(), before);
  assert.equal(pose.inverse().toString(), before);
  assert.deepEqual(Array.from(pose.applyPoint(1, 0, 0)), [1, 3, 3]);
});

test("rotations: exact quarter turns, w first, Euler round trips, interpolation ends", () => {
  const quarter = [0, -1, 0, 1, 0, 0, 0, 0, 1];  // about z, rows
  const expected = bitsOf(Transform.fromRotationMatrix(quarter).toArray());
  assert.deepEqual(bitsOf(Transform.rotation(0, 0, 1, 90).toArray()), expected);
  assert.deepEqual(bitsOf(Transform.rotation(0, 0, 5, 90).toArray()), expected);
  assert.deepEqual(bitsOf(Transform.rotationRadians(0, 0, 1, Math.PI / 2).toArray().subarray(8)), expected.slice(8));
  assert.deepEqual(bitsOf(Transform.fromQuaternion(1, 0, 0, 1).toArray()), expected);
  assert.deepEqual(bitsOf(Transform.fromEuler("ZYX", 90, 0, 0).toArray()), expected);
  assert.deepEqual(Array.from(Transform.rotation(0, 0, 1, 90).quaternion()),
    Array.from(Float32Array.of(Math.SQRT1_2, 0, 0, Math.SQRT1_2)));
  assert.deepEqual(Array.from(sinCos(30)), [0.5, Math.fround(Math.sqrt(3) / 2)]);
  assert.deepEqual(Array.from(sinCos(90)), [1, 0]);
  // "xyz" extrinsic is "ZYX" intrinsic with the angles reversed.
  const r = Transform.fromEuler("xyz", 10, 20, 30);
  assert.deepEqual(bitsOf(r.toArray()), bitsOf(Transform.fromEuler("ZYX", 30, 20, 10).toArray()));
  for (const [got, want] of [[r.euler("xyz"), [10, 20, 30]], [r.euler("ZYX"), [30, 20, 10]]]) {
    for (let i = 0; i < 3; i++) assert.ok(Math.abs(got[i] - want[i]) < 1e-4, `${got} vs ${want}`);
  }
  const a = Transform.translation(1, 2, 3), b = Transform.rotation(0, 0, 1, 90).withTranslation(3, 2, 1);
  assert.deepEqual(Array.from(a.interpolate(b, 0).toArray().subarray(12)), [1, 2, 3, 1]);
  assert.deepEqual(bitsOf(a.interpolate(b, 1).toArray()), bitsOf(b.toArray()));
  const half = a.interpolate(b, 0.5).quaternion();
  assert.ok(Math.abs(half[0] - Math.cos(Math.PI / 8)) < 1e-6 && Math.abs(half[3] - Math.sin(Math.PI / 8)) < 1e-6);
  const drifted = new Transform([1, 0.01, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1]).orthonormalize().toArray();
  assert.deepEqual(Array.from(drifted.subarray(12)), [4, 5, 6, 1]);
  assert.ok(Math.abs(drifted[0] * drifted[0] + drifted[1] * drifted[1] - 1) < 1e-6);
});

const kSequences = ["XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX", "XYX", "XZX", "YXY", "YZY", "ZXZ", "ZYZ"];

test("gimbalLock says where asEuler sets the third angle to 0, in every sequence; the warning is the library's", () => {
  const below90 = Math.fround(90 - 2 ** -17), below180 = Math.fround(180 - 2 ** -16);  // a float step, 1.3e-7 rad and more
  // [second angle: Tait-Bryan, proper Euler, locked]
  const seconds = [[90, 0, true], [-90, 180, true], [90, 3e-6, true], [below90, 1e-5, false],
    [-below90, below180, false], [89.9, 0.1, false], [-30, 60, false]];
  for (const sequence of [...kSequences, ...kSequences.map((s) => s.toLowerCase())]) {
    const proper = sequence[0] === sequence[2];
    for (const [tait, properSecond, locked] of seconds) {
      const t = Transform.fromEuler(sequence, 30, proper ? properSecond : tait, 20);
      assert.equal(t.gimbalLock(sequence), locked, `${sequence} ${proper ? properSecond : tait}`);
      if (locked) assert.ok(Object.is(t.asEuler(sequence)[2], 0), sequence);
    }
  }
  const core = matrix3d._core(), at = core._matrix3DGimbalLockWarning();
  const text = new TextDecoder().decode(core.HEAPU8.subarray(at, core.HEAPU8.indexOf(0, at)));
  assert.match(text, /^Gimbal lock detected/);
  assert.equal(matrix3d.gimbalLockWarning(), text);
});

test("a half turn's Euler angles are +180, never -180, in every sequence", () => {
  const triples = [[180, 0, 0], [-180, 0, 0], [0, 0, -180], [-180, 30, -180], [0, 180, 0], [-180, -90, 0], [30, 0, -180]];
  for (const sequence of [...kSequences, ...kSequences.map((s) => s.toLowerCase())]) {
    for (const angles of triples) {
      const got = Transform.fromEuler(sequence, angles).asEuler(sequence);
      assert.ok(got[0] > -180 && got[2] > -180, `${sequence} ${angles}: ${got}`);
    }
  }
});

test("fromRotvec turns by the vector's length about it, in radians or degrees; zero is the identity", () => {
  const vectors = [[0.1, 0.2, 0.3], [-1, 2, -0.5], [4, -3, 12], [1e-30, -2e-30, 3e-30], [3e38, 1e38, 0]];
  for (const v of vectors) {
    const f = Float32Array.from(v);
    const length = Math.fround(Math.hypot(...f));
    assert.deepEqual(bitsOf(Transform.fromRotvec(v).toArray()), bitsOf(Transform.fromAxisAngleRadians(f, length).toArray()), String(v));
    assert.deepEqual(bitsOf(Transform.fromRotvec(f, { degrees: true }).toArray()), bitsOf(Transform.fromAxisAngle(f, length).toArray()), String(v));
  }
  const identity = bitsOf(Transform.identity().toArray());
  assert.deepEqual(bitsOf(Transform.fromRotvec([0, -0, 0]).toArray()), identity);
  assert.deepEqual(bitsOf(Transform.fromRotvec([0, 0, 0], { degrees: false }).toArray()), identity);
  const pose = Transform.translation(1, 2, 3);
  assert.deepEqual(Array.from(pose.withRotvec([0, 0, Math.PI / 2]).toArray().subarray(12)), [1, 2, 3, 1]);
  assert.throws(() => Transform.fromRotvec([1, 2]), /^RangeError: matrix3d: fromRotvec: expected the rotation vector as 3 numbers, got 2/);
  assert.throws(() => Transform.fromRotvec([1, 2, 3], true), /^TypeError: matrix3d: fromRotvec: the options must be an object/);
});

test("a pose interpolated with itself is itself, whatever the fraction", () => {
  const pose = Transform.fromEuler("ZYX", 30, 20, 10).withTranslation(1.5, -2, 1e-3);
  for (const t of [1e17, 2 ** 53, -1e30, 0.5, 0, 1]) {
    assert.deepEqual(bitsOf(pose.interpolate(pose, t).toArray()), bitsOf(pose.toArray()), String(t));
  }
});

// The library's own message for a call of its checked form fn, made here
// on module memory directly (_core(), the module itself): each argument a
// number, a string (a C string), an array of strings (a pointer to their
// pointers) or a Float32Array (a pointer to a copy).
const core = matrix3d._core();
function libraryMessage(fn, ...args) {
  const size = 1 << 16;
  const at = core._malloc(2 * size);
  try {
    let next = at;
    const place = (bytes) => {
      const p = next;
      core.HEAPU8.set(bytes, p);
      next += (bytes.length + 15) & ~15;
      return p;
    };
    const values = args.map((arg) => {
      if (typeof arg === "number") return arg;
      if (Array.isArray(arg)) {
        const pointers = Uint32Array.from(arg, (s) => place(new TextEncoder().encode(`${s}\0`)));
        return place(new Uint8Array(pointers.buffer));
      }
      const bytes = typeof arg === "string" ? new TextEncoder().encode(`${arg}\0`) : new Uint8Array(arg.buffer.slice(0));
      const p = next;
      core.HEAPU8.set(bytes, p);
      next += (bytes.length + 15) & ~15;
      return p;
    });
    const message = at + size;
    assert.equal(core[fn](...values, message, size), 1, `${fn} refuses`);
    const heap = core.HEAPU8;
    let end = message;
    while (heap[end] !== 0) end++;
    return new TextDecoder().decode(heap.subarray(message, end));
  } finally {
    core._free(at);
  }
}

// The module's own call on a copy of m: matrix3DInverse, or the checked
// inverse (which must take m).
function libraryInverse(fn, m) {
  const at = core._malloc(64 + 256);
  try {
    core.HEAPF32.set(m, at >> 2);
    if (fn === "_matrix3DInverse") core._matrix3DInverse(at);
    else assert.equal(core[fn](at, at + 64, 256), 0, fn);
    return core.HEAPF32.slice(at >> 2, (at >> 2) + 16);
  } finally {
    core._free(at);
  }
}

test("inverse: a scaled or sheared pose composes with it to the identity; a rotation keeps the rigid bits", () => {
  const pose = Transform.fromAxisAngle([1, 2, -3], 37).withTranslation(10, -20, 5);
  const scaledOrSheared = [0.5, 1.5, 2].map((s) => pose.toArray().map((x, k) => (k % 4 < 3 && k < 12 ? x * s : x)));
  const sheared = pose.toArray();
  sheared[4] = Math.fround(sheared[4] + 0.75);
  scaledOrSheared.push(sheared);
  for (const elements of scaledOrSheared) {
    const t = new Transform(elements), inverse = t.inverse();
    assert.deepEqual(bitsOf(inverse.toArray()), bitsOf(libraryInverse("_matrix3DInverseTransformChecked", elements)));
    for (const product of [t.multiply(inverse), inverse.multiply(t)]) {
      const p = product.toArray();
      for (let k = 0; k < 16; k++) {
        const want = k % 5 === 0 ? 1 : 0;
        assert.ok(Math.abs(p[k] - want) <= 2e-5, `element ${k}: ${p[k]}`);
      }
    }
    // The rigid inverse would be off by the scale squared or the shear.
    assert.notDeepEqual(bitsOf(inverse.toArray()), bitsOf(libraryInverse("_matrix3DInverse", elements)));
  }
  const written = Transform.fromText(Transform.fromAxisAngle([1, 2, 2], 30).toText({ exact: false }));
  for (const rotation of [pose, Transform.fromQuaternion(0.1, 0.7, -0.2, 0.4), written]) {
    assert.deepEqual(bitsOf(rotation.inverse().toArray()), bitsOf(libraryInverse("_matrix3DInverse", rotation.toArray())));
  }
});

test("refused input: a Matrix3DError whose message is the library's for the same call, the module working on", () => {
  const identity = Transform.identity().toArray();
  const m = (elements) => Float32Array.from(elements);
  const long = "X".repeat(3000);  // longer than the library's message size
  const reflection = [-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
  const notFinite = [1, 0, 0, 0, 0, NaN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
  // Rows 1 and 2 parallel but for rounding: a positive determinant, no rotation near.
  const singular = Transform.fromRotationMatrix([0.3, 0.7, 1.3, 0.6, 1.4, 2.6, 0.5, 0.1, 0.2]).toArray();
  const pose = Transform.translation(1, 2, 3);
  // [the call, the checked form and its arguments for the same input]
  const cases = [
    [() => Transform.fromAxisAngle([0, 0, 0], 30), "_matrix3DRotationSetChecked", m(identity), 0, 0, 0, 30, 1],
    [() => Transform.fromAxisAngle([-0, 1e-30, Infinity], 30), "_matrix3DRotationSetChecked", m(identity), -0, 1e-30, Infinity, 30, 1],
    [() => Transform.fromAxisAngle(Float32Array.of(NaN, 1234565, 0.0001), 30), "_matrix3DRotationSetChecked", m(identity), NaN, 1234565, 0.0001, 30, 1],
    [() => Transform.rotation(0, 0, 0, 30), "_matrix3DRotationSetChecked", m(identity), 0, 0, 0, 30, 1],
    [() => Transform.fromAxisAngleRadians([0, 0, 0], 1), "_matrix3DRotationSetRadiansChecked", m(identity), 0, 0, 0, 1, 1],
    [() => Transform.rotationRadians(0, 0, -Infinity, 1), "_matrix3DRotationSetRadiansChecked", m(identity), 0, 0, -Infinity, 1, 1],
    [() => pose.withAxisAngle([0, NaN, 0], 1), "_matrix3DRotationSetChecked", m(pose.toArray()), 0, NaN, 0, 1, 0],
    [() => pose.withRotation(0, 0, 0, 1), "_matrix3DRotationSetChecked", m(pose.toArray()), 0, 0, 0, 1, 0],
    [() => pose.withAxisAngleRadians([0, 0, 0], 1), "_matrix3DRotationSetRadiansChecked", m(pose.toArray()), 0, 0, 0, 1, 0],
    [() => Transform.fromQuaternion(0, -0, 0, 0), "_matrix3DQuaternionSetChecked", m(identity), 0, -0, 0, 0, 1],
    [() => Transform.fromQuaternion(1, 2, -Infinity, 123456.5), "_matrix3DQuaternionSetChecked", m(identity), 1, 2, -Infinity, 123456.5, 1],
    [() => pose.withQuaternion(NaN, 0, 0, 1), "_matrix3DQuaternionSetChecked", m(pose.toArray()), NaN, 0, 0, 1, 0],
    [() => Transform.fromEuler("XXY", 1, 2, 3), "_matrix3DEulerSetChecked", m(identity), "XXY", 1, 2, 3, 1],
    [() => Transform.fromEuler("xYz", [1, 2, 3]), "_matrix3DEulerSetChecked", m(identity), "xYz", 1, 2, 3, 1],
    [() => Transform.fromEuler("XY", 1, 2, 3), "_matrix3DEulerSetChecked", m(identity), "XY", 1, 2, 3, 1],
    [() => Transform.fromEuler("XYZX", 1, 2, 3), "_matrix3DEulerSetChecked", m(identity), "XYZX", 1, 2, 3, 1],
    [() => Transform.fromEuler("xyw", 1, 2, 3), "_matrix3DEulerSetChecked", m(identity), "xyw", 1, 2, 3, 1],
    [() => Transform.fromEuler("", 1, 2, 3), "_matrix3DEulerSetChecked", m(identity), "", 1, 2, 3, 1],
    [() => Transform.fromEuler("ZYé", 1, 2, 3), "_matrix3DEulerSetChecked", m(identity), "ZYé", 1, 2, 3, 1],
    [() => Transform.fromEuler(long, 1, 2, 3), "_matrix3DEulerSetChecked", m(identity), long, 1, 2, 3, 1],
    [() => pose.withEuler("ZYZY", [1, 2, 3]), "_matrix3DEulerSetChecked", m(pose.toArray()), "ZYZY", 1, 2, 3, 0],
    [() => Transform.fromRotvec([0, NaN, 1]), "_matrix3DRotationVectorSetChecked", m(identity), 0, NaN, 1, 1],
    [() => pose.withRotvec(Float32Array.of(3e38, 3e38, 0), { degrees: true }), "_matrix3DRotationVectorSetDegreesChecked", m(pose.toArray()), 3e38, 3e38, 0, 0],
    [() => pose.gimbalLock("XXZ"), "_matrix3DEulerGetLockChecked", m(pose.toArray()), "XXZ", new Float32Array(3), new Float32Array(1)],
    [() => pose.asEuler("ZZX"), "_matrix3DEulerGetChecked", m(pose.toArray()), "ZZX", new Float32Array(3)],
    [() => pose.euler("zyw"), "_matrix3DEulerGetChecked", m(pose.toArray()), "zyw", new Float32Array(3)],
    [() => pose.describe(["ZYX", "YY"]), "_matrix3DDescribeChecked", m(pose.toArray()), ["ZYX", "YY"], 2, new Float32Array(64), 64, new Float32Array(1)],
    [() => pose.describe("Z Y X"), "_matrix3DEulerGetChecked", m(pose.toArray()), "Z Y X", new Float32Array(3)],
    [() => pose.interpolate(pose, NaN), "_matrix3DInterpolateChecked", m(identity), m(pose.toArray()), m(pose.toArray()), NaN],
    [() => pose.interpolate(pose, -Infinity), "_matrix3DInterpolateChecked", m(identity), m(pose.toArray()), m(pose.toArray()), -Infinity],
    [() => pose.interpolate(pose, 1e39), "_matrix3DInterpolateChecked", m(identity), m(pose.toArray()), m(pose.toArray()), 1e39],
    [() => new Transform(reflection).orthonormalize(), "_matrix3DOrthonormalizeChecked", m(reflection)],
    [() => new Transform(Array(16).fill(0)).orthonormalize(), "_matrix3DOrthonormalizeChecked", new Float32Array(16)],
    [() => new Transform(notFinite).orthonormalize(), "_matrix3DOrthonormalizeChecked", m(notFinite)],
    [() => new Transform(singular).orthonormalize(), "_matrix3DOrthonormalizeChecked", singular],
    [() => new Transform(notFinite).inverse(), "_matrix3DInverseTransformChecked", m(notFinite)],
    [() => new Transform(singular).inverse(), "_matrix3DInverseTransformChecked", singular],
    [() => new Transform(Array(16).fill(0)).inverse(), "_matrix3DInverseTransformChecked", new Float32Array(16)],
  ];
  const quarter = bitsOf(Transform.fromRotationMatrix([0, -1, 0, 1, 0, 0, 0, 0, 1]).toArray());
  for (const [call, fn, ...args] of cases) {
    const message = libraryMessage(fn, ...args);
    assert.throws(call, (error) => error instanceof Matrix3DError && error.message === message, message);
    assert.deepEqual(bitsOf(Transform.fromAxisAngle([0, 0, 1], 90).toArray()), quarter);
  }
  // The long sequence is quoted whole, though longer than MATRIX3D_MESSAGE_SIZE.
  assert.ok(libraryMessage("_matrix3DEulerGetChecked", m(identity), long, new Float32Array(3)).includes(long));
  // What JavaScript's values cannot say to C: a string with a NUL in it, not a string.
  assert.throws(() => Transform.fromEuler("XYZ\0", 1, 2, 3), /^RangeError: matrix3d: fromEuler: the sequence holds a NUL character$/);
  assert.throws(() => Transform.fromEuler(["X", "Y", "Z"], 1, 2, 3), TypeError);
  // A tiny axis squares to a positive double: it is a direction like any other.
  assert.deepEqual(bitsOf(Transform.fromAxisAngle([0, 0, 1e-30], 90).toArray()), quarter);
});

// Floats rich in the hard cases: signed zeros, subnormals, infinities,
// NaNs with payloads, ordinary magnitudes.
function hardFloats(count, seed) {
  const out = new Float32Array(count), bits = new Uint32Array(out.buffer);
  const special = [0, 0x80000000, 1, 0x807fffff, 0x7f800000, 0xff800000, 0x7fc00001, 0xffa00005, 0x3f800000, 0x7f7fffff];
  for (let i = 0; i < count; i++) {
    seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0;
    bits[i] = seed % 4 === 0 ? special[(seed >>> 8) % special.length] : ((seed & 0x80000000) | ((107 + (seed >>> 3) % 40) << 23) | (seed >>> 9)) >>> 0;
  }
  return out;
}

test("array calls give the bits of the one-at-a-time calls (but which NaN), in place too, across blocks", () => {
  const t = new Transform(hardFloats(16, 7).map((x, i) => (i % 4 === 3 ? 0 : x)));
  for (const count of [0, 1, 2, 7, 8, 15, 16, 17, 1000, 10923, 25000]) {
    const input = hardFloats(4 * count, count + 1);
    const points = input.slice(0, 3 * count), vectors = input.slice();
    const want = { points: [], directions: [], vectors: [] };
    for (let i = 0; i < count; i++) {
      const [x, y, z, w] = input.subarray(4 * i, 4 * i + 4);
      const p = points.subarray(3 * i, 3 * i + 3);
      want.points.push(...t.applyVector(Float32Array.of(p[0], p[1], p[2], 1)).subarray(0, 3));
      want.directions.push(...t.applyVector(Float32Array.of(p[0], p[1], p[2], 0)).subarray(0, 3));
      want.vectors.push(...t.applyVector(Float32Array.of(x, y, z, w)));
    }
    assert.deepEqual(numberBitsOf(applyPoints(t, points)), numberBitsOf(want.points), `points ${count}`);
    assert.deepEqual(numberBitsOf(applyDirections(t, points)), numberBitsOf(want.directions), `directions ${count}`);
    const out = new Float32Array(3 * count);
    assert.equal(applyPoints(t, points, out), out);
    assert.deepEqual(numberBitsOf(out), numberBitsOf(want.points));
    assert.equal(applyVectors(t, vectors, vectors), vectors);  // in place
    assert.deepEqual(numberBitsOf(vectors), numberBitsOf(want.vectors), `vectors ${count}`);
  }
});

test("composeMany gives the bits of multiply (but which NaN), pairwise and for one parent", () => {
  for (const count of [0, 1, 3, 1000, 2049]) {
    const a = hardFloats(16 * count, 3 * count + 1), b = hardFloats(16 * count, 3 * count + 2);
    const parent = new Transform(hardFloats(16, count));
    const pairs = [], each = [];
    for (let i = 0; i < count; i++) {
      const bi = new Transform(b.subarray(16 * i, 16 * i + 16));
      pairs.push(...new Transform(a.subarray(16 * i, 16 * i + 16)).multiply(bi).toArray());
      each.push(...parent.multiply(bi).toArray());
    }
    assert.deepEqual(numberBitsOf(composeMany(a, b)), numberBitsOf(pairs), `many ${count}`);
    assert.deepEqual(numberBitsOf(composeMany(parent, b)), numberBitsOf(each), `each ${count}`);
    assert.equal(composeMany(a, b, b), b);  // into b
    assert.deepEqual(numberBitsOf(b), numberBitsOf(pairs));
  }
});

test("arrays in the module's memory are mapped where they are, with the bits of copied ones", () => {
  const t = Transform.fromEuler("ZYX", 30, 20, 10).withTranslation(1, -2, 3);
  const count = 40000;  // more than one block
  const input = hardFloats(3 * count, 5), want = applyPoints(t, input);
  const points = new ModuleArray(3 * count), out = new ModuleArray(3 * count);
  points.array.set(input);
  assert.equal(applyPoints(t, points.array, out.array).buffer, out.array.buffer);
  assert.deepEqual(bitsOf(out.array), bitsOf(want));
  applyPoints(t, points.array, points.array);  // in place
  assert.deepEqual(bitsOf(points.array), bitsOf(want));
  const a = new ModuleArray(16 * 100), b = new ModuleArray(16 * 100), products = new ModuleArray(16 * 100);
  a.array.set(hardFloats(1600, 8));
  b.array.set(hardFloats(1600, 9));
  composeMany(a.array, b.array, products.array);
  assert.deepEqual(bitsOf(products.array), bitsOf(composeMany(a.array.slice(), b.array.slice())));
  composeMany(t, b.array, b.array);
  assert.deepEqual(bitsOf(b.array), bitsOf(composeMany(t, hardFloats(1600, 9))));
  // After the memory grows, an old view is refused and a new one works.
  const old = points.array;
  const big = new ModuleArray(16 << 20);  // 64 MiB: the memory grows
  assert.throws(() => applyPoints(t, old), /points is detached .*take \.array again/);
  assert.deepEqual(bitsOf(applyPoints(t, points.array)), bitsOf(applyPoints(t, want)));
  for (const m of [points, out, a, b, products, big]) m.free();
  assert.throws(() => points.array, /used after free/);
  points.free();  // a second free does nothing
  assert.equal(new ModuleArray(0).array.length, 0);
});

// The module's memory in bytes: what every view on it has as its buffer.
const moduleBytes = () => new ModuleArray(0).array.buffer.byteLength;

test("a ModuleArray length the module cannot hold is a RangeError that allocates nothing", () => {
  const before = moduleBytes();
  const cases = [
    // 2^40 + 2^24 floats are 2^42 + 2^26 bytes: 64 MiB in malloc's 32-bit argument.
    [2 ** 40 + 2 ** 24, /1099528404992 floats are more than the module's memory can hold \(\d+ bytes\)/],
    [2 ** 40, /more than the module's memory can hold/],
    [2 ** 30, /more than the module's memory can hold/],
    [-1, /whole number of floats, not -1/],
    [1.5, /whole number of floats, not 1\.5/],
    [NaN, /whole number of floats, not NaN/],
    [Infinity, /whole number of floats, not Infinity/],
    ["3", /whole number of floats, not 3/],
  ];
  for (let round = 0; round < 4; round++) {
    for (const [length, message] of cases) {
      assert.throws(() => new ModuleArray(length), (error) => error instanceof RangeError &&
        error.message.startsWith("matrix3d: ModuleArray: ") && message.test(error.message), String(length));
    }
  }
  assert.equal(moduleBytes(), before);
});

test("ModuleArrays never freed give their memory back when collected; a view keeps its floats", () => {
  // A process of its own, with gc() exposed: 3.2 GiB allocated in all, more
  // than the module's memory can hold unless collected arrays are freed.
  const url = new URL("../dist/matrix3d.mjs", import.meta.url).href;
  const out = execFileSync(process.execPath, ["--expose-gc", "--input-type=module", "-e", `
    const m = await import(${JSON.stringify(url)});
    await m.ready;
    const bytes = () => new m.ModuleArray(0).array.buffer.byteLength;
    const collect = async () => {
      globalThis.gc();
      for (let i = 0; i < 3; i++) await new Promise((resolve) => setImmediate(resolve));
    };
    new m.ModuleArray(64 << 20).free();  // room for two rounds, so that the memory need not grow
    const grown = bytes();
    const kept = new m.ModuleArray(1000).array;  // its ModuleArray unreachable but through the view
    kept.fill(7);
    for (let round = 0; round < 100; round++) {
      for (let i = 0; i < 8; i++) new m.ModuleArray(1 << 20).array.fill(round);
      await collect();
    }
    console.log(bytes() === grown, kept.every((x) => x === 7));
  `], { encoding: "utf8" });
  assert.equal(out, "true true\n");
});

test("an output that overlaps its input partly gets the images of the input as it was", () => {
  const t = Transform.translation(1, 2, 3);
  const floats = new Float32Array(3 * 30000).map((_, i) => i);
  const want = applyPoints(t, floats.slice(0, 3 * 29999));
  applyPoints(t, floats.subarray(0, 3 * 29999), floats.subarray(3));  // out one point later
  assert.deepEqual(Array.from(floats.subarray(3)), Array.from(want));
  const m = new Float32Array(16 * 3).map((_, i) => i % 5);
  const pairs = composeMany(m.slice(0, 32), m.slice(16, 48));
  composeMany(m.subarray(0, 32), m.subarray(16, 48), m.subarray(0, 32));
  assert.deepEqual(Array.from(m.subarray(0, 32)), Array.from(pairs));
});
