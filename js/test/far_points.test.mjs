// Float64Array points mapped from a local origin, their default origin and
// normals: the documented composition recomputed here in JavaScript's
// doubles and Math.fround, bit for bit; the library's refusals; Float32Array
// points keep their path.
import assert from "node:assert/strict";
import test from "node:test";

import * as matrix3d from "../dist/matrix3d.mjs";

const { Transform, Matrix3DError, applyPoints, applyDirections, applyNormals, pointsOrigin } = matrix3d;
await matrix3d.ready;

// The bits of doubles, each NaN as one NaN (which NaN is the engine's).
const doubleBits = (values) => Array.from(values, (x) => {
  if (Number.isNaN(x)) return "nan";
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, x);
  return view.getBigUint64(0).toString(16);
});

// UTM-sized coordinates to the millimetre, with NaN, inf and -0 among them.
function utm(count, seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 4294967296;
  };
  const p = new Float64Array(3 * count);
  for (let i = 0; i < count; i++) {
    p[3 * i] = Math.round((1.6e5 + 6.7e5 * next()) * 1000) / 1000;
    p[3 * i + 1] = Math.round(9.3e6 * next() * 100) / 100;
    p[3 * i + 2] = Math.round((-500 + 9500 * next()) * 1000) / 1000;
  }
  for (let i = 17; i < p.length; i += 61) p[i] = [NaN, -Infinity, -0, 1e-310][(i / 61) % 4 | 0];
  return p;
}

// p' = (A.o + b) + A.(p - o): the offset rounded to float, its image as
// applyVector maps (x, y, z, 0), A.o + b from +0 in double, the sum in double.
function composition(t, origin, points) {
  const m = t.toArray();
  const base = [0, 1, 2].map((i) => 0 + m[i] * origin[0] + m[4 + i] * origin[1] + m[8 + i] * origin[2] + m[12 + i]);
  const out = new Float64Array(points.length);
  for (let n = 0; n < points.length; n += 3) {
    const offset = [0, 1, 2].map((k) => Math.fround(points[n + k] - origin[k]));
    const image = t.applyVector([...offset, 0]);
    for (let k = 0; k < 3; k++) out[n + k] = base[k] + image[k];
  }
  return out;
}

const transforms = {
  rigid: Transform.fromAxisAngle([0.3, -1, 2], 37.5).withTranslation(7e5, -3.25e5, 12.5),
  scaled: new Transform([1.5, 0, 0, 0, 0.75, 1, 0, 0, 0, 0, 0.25, 0, -1e6, 0.5, 3, 1]),
};

test("Float64Array points give the composition's bits in a Float64Array, across blocks and in place", () => {
  for (const [name, t] of Object.entries(transforms)) {
    for (const count of [0, 1, 5461, 5462, 12000]) {  // 5461 points to a block
      const points = utm(count, count + 1);
      const origin = pointsOrigin(points);
      const want = composition(t, origin, points);
      const got = applyPoints(t, points);
      assert.ok(got instanceof Float64Array, name);
      assert.deepEqual(doubleBits(got), doubleBits(want), `${name} ${count}`);
      assert.deepEqual(doubleBits(applyPoints(t, points, { origin: Array.from(origin) })), doubleBits(want));
      const other = [5e5, 4e6, 0];
      assert.deepEqual(doubleBits(applyPoints(t, points, undefined, { origin: other })),
        doubleBits(composition(t, other, points)), `${name} ${count} given origin`);
      const copy = points.slice();
      assert.equal(applyPoints(t, copy, copy), copy);
      assert.deepEqual(doubleBits(copy), doubleBits(want));
    }
  }
});

test("the origin is the library's: the whole array's first finite point, rounded", () => {
  const points = new Float64Array(3 * 12000).fill(NaN);  // the first block holds no finite point
  points.set([2.5, -3.5, -0.4], 3 * 11000);
  assert.deepEqual(Array.from(pointsOrigin(points)), [2, -4, 0]);
  assert.ok(!Object.is(pointsOrigin(points)[2], -0));
  assert.deepEqual(Array.from(pointsOrigin(new Float64Array(6).fill(Infinity))), [0, 0, 0]);
  assert.deepEqual(Array.from(pointsOrigin(new Float64Array(0))), [0, 0, 0]);
});

test("Float64Array keeps the centimetres; Float32Array keeps its path", () => {
  const t = transforms.rigid;
  const points = Float64Array.of(512345.678, 4400000.12, 250.5, 512346.5, 4400001.01, 251.25);
  const m = t.toArray();
  const got = applyPoints(t, points);
  const floats = applyPoints(t, Float32Array.from(points));
  assert.ok(floats instanceof Float32Array);
  let far = 0;
  for (let n = 0; n < 6; n += 3) {
    for (let i = 0; i < 3; i++) {
      const exact = m[i] * points[n] + m[4 + i] * points[n + 1] + m[8 + i] * points[n + 2] + m[12 + i];
      assert.ok(Math.abs(got[n + i] - exact) < 1e-4, `${got[n + i]} ${exact}`);
      far = Math.max(far, Math.abs(floats[n + i] - exact));
    }
  }
  assert.ok(far > 0.01);
});

const t = transforms.rigid;
const refusals = [
  ["NaN origin", () => applyPoints(t, utm(3, 1), { origin: [NaN, 0, 0] }), Matrix3DError,
    /^Origin is not finite in matrix3DMultiplyPointsFromOrigin$/],
  ["too far", () => applyPoints(t, Float64Array.of(0, 0, 0, 1e39, 0, 0)), Matrix3DError,
    /^Point 1 \(counting from 0\) is too far from the origin for a float offset/],
  ["two numbers", () => applyPoints(t, utm(3, 1), { origin: [1, 2] }), TypeError, /origin must be three numbers/],
  ["strings", () => applyPoints(t, utm(3, 1), { origin: ["1", 2, 3] }), TypeError, /origin must be three numbers/],
  ["Float32Array with origin", () => applyPoints(t, new Float32Array(3), { origin: [0, 0, 0] }), TypeError,
    /origin is for Float64Array points, not Float32Array/],
  ["out Float32Array", () => applyPoints(t, new Float64Array(3), new Float32Array(3)), TypeError,
    /out must be a Float64Array, not Float32Array/],
  ["4 numbers", () => applyPoints(t, new Float64Array(4)), RangeError, /points has 4 numbers, not a multiple of 3/],
  ["pointsOrigin of floats", () => pointsOrigin(new Float32Array(3)), TypeError, /points must be a Float64Array/],
  ["singular normals", () => applyNormals(new Transform([1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]),
    new Float32Array(3)), Matrix3DError, /\(the inverse transpose of matrix3DMultiplyNormals\)$/],
  ["singular normals, none of them", () => applyNormals(new Transform(new Float32Array(16)), new Float32Array(0)),
    Matrix3DError, /\(the inverse transpose of matrix3DMultiplyNormals\)$/],
  ["normals of 4 floats", () => applyNormals(t, new Float32Array(4)), RangeError, /normals has 4 floats/],
];

test("refusals: the library's line, or the argument named; nothing written", () => {
  for (const [what, call, type, message] of refusals) {
    assert.throws(call, (error) => error instanceof type && message.test(error.message), what);
  }
  // A refused later block leaves out as it was.
  const points = utm(12000, 3);
  points[3 * 11000] = 1e39;
  const before = points.slice();
  assert.throws(() => applyPoints(t, points, points), Matrix3DError);
  assert.deepEqual(doubleBits(points), doubleBits(before));
});

test("normals: a rigid transform gives the directions' bits; others stay perpendicular, lengths kept", () => {
  const normals = new Float32Array(3 * 300);
  for (let i = 0; i < normals.length; i++) normals[i] = Math.sin(i * 1.7);
  normals.fill(0, 0, 3);
  const bits = (floats) => Array.from(new Uint32Array(Float32Array.from(floats).buffer));
  assert.deepEqual(bits(applyNormals(t, normals)), bits(applyDirections(t, normals)));
  const s = transforms.scaled, m = s.toArray();
  const got = applyNormals(s, normals);
  assert.deepEqual(Array.from(got.subarray(0, 3)), [0, 0, 0]);
  for (let n = 3; n < normals.length; n += 3) {
    const [x, y, z] = normals.subarray(n, n + 3), [u, v, w] = got.subarray(n, n + 3);
    assert.ok(Math.abs(Math.hypot(u, v, w) - Math.hypot(x, y, z)) < 4e-7 * Math.hypot(x, y, z));
    // The tangent (y, -x, 0) maps to A.t, perpendicular to the image.
    const tangent = [y, -x, 0];
    const image = [0, 1, 2].map((i) => m[i] * tangent[0] + m[4 + i] * tangent[1] + m[8 + i] * tangent[2]);
    const dot = image[0] * u + image[1] * v + image[2] * w;
    assert.ok(Math.abs(dot) < 1e-5 * Math.hypot(...image) * Math.hypot(u, v, w), `${n}`);
  }
  const copy = normals.slice();
  assert.equal(applyNormals(s, copy, copy), copy);
  assert.deepEqual(bits(copy), bits(got));
});
