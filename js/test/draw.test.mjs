// toSVG and drawSVG: the library's picture, the bytes of `matrix3d draw`:
// the committed fixtures, and the native tool itself for turned views and
// point sets.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";

import * as matrix3d from "../dist/matrix3d.mjs";

const { Transform, Matrix3DError, drawSVG, defaultView } = matrix3d;
await matrix3d.ready;

const fixtures = fileURLToPath(new URL("../../tests/fixtures/draw/", import.meta.url));
const fixture = (name) => readFileSync(join(fixtures, name), "utf8");
const numbers = (text) => Float32Array.from(text.trim().split(/\s+/), Number);

test("toSVG is the tool's picture of each fixture", () => {
  for (const name of ["rotation", "scaled", "mirrored"]) {
    assert.equal(Transform.fromText(fixture(`${name}.txt`)).toSVG(), fixture(`${name}.svg`), name);
  }
});

test("drawSVG is the tool's picture of a chain with points", () => {
  // `matrix3d draw rotation.txt link.txt --points helix.txt`
  const chain = [Transform.fromText(fixture("rotation.txt")), Transform.fromText(fixture("link.txt"))];
  const points = numbers(fixture("helix.txt"));
  assert.equal(drawSVG(chain, { points }), fixture("chain.svg"));
  assert.equal(drawSVG(chain, { points: Array.from(points) }), fixture("chain.svg"));
  assert.equal(drawSVG(new Set(chain.slice(0, 1))), fixture("rotation.svg"));
});

// The native tool (CI builds it in build/ at the top of the tree), for
// what the fixtures do not hold.
function nativeTool(t) {
  const path = process.env.MATRIX3D_NATIVE_TOOL ?? fileURLToPath(new URL("../../build/tools/matrix3d/matrix3d", import.meta.url));
  if (existsSync(path)) return path;
  if (process.env.CI) throw new Error(`no native tool at ${path} (MATRIX3D_NATIVE_TOOL)`);
  t.skip("no native tool: build the project in build/, or set MATRIX3D_NATIVE_TOOL");
  return null;
}

test("turned views and many points: the native tool's bytes", (t) => {
  const tool = nativeTool(t);
  if (tool === null) return;
  const work = mkdtempSync(join(tmpdir(), "matrix3d-draw-"));
  t.after(() => rmSync(work, { recursive: true, force: true }));
  const pose = Transform.fromEuler("ZYX", 30, -20, 10).withTranslation(1.5, -2, 0.25);
  writeFileSync(join(work, "pose.txt"), pose.toText());
  // More points than the picture keeps, and an SVG longer than the first buffer.
  const cloud = new Float32Array(3 * 6000).map((_, i) => Math.fround(Math.sin(i * 0.37) * (1 + (i % 7))));
  writeFileSync(join(work, "cloud.txt"), Array.from({ length: cloud.length / 3 },
    (_, i) => Array.from(cloud.subarray(3 * i, 3 * i + 3), (x) => x.toPrecision(9)).join(" ")).join("\n") + "\n");
  const cases = [
    [{ azimuth: -75.5, elevation: 60 }, ["--azimuth", "-75.5", "--elevation", "60"]],
    [{ azimuth: 400 }, ["--azimuth", "400"]],
    [{ points: cloud, elevation: -5 }, ["--points", join(work, "cloud.txt"), "--elevation", "-5"]],
  ];
  for (const [options, flags] of cases) {
    const native = execFileSync(tool, ["draw", join(work, "pose.txt"), ...flags], { encoding: "utf8" });
    assert.equal(pose.toSVG(options), native, flags.join(" "));
  }
  assert.ok(pose.toSVG({ points: cloud }).length > 16384);
  // Points in the module's memory, which the call's own allocation may grow.
  const inModule = new matrix3d.ModuleArray(cloud.length);
  inModule.array.set(cloud);
  assert.equal(pose.toSVG({ points: inModule.array, elevation: -5 }), pose.toSVG(cases[2][0]));
  inModule.free();
});

test("the default view is the library's, and a turn changes the picture", () => {
  const pose = Transform.fromText(fixture("rotation.txt"));
  const view = defaultView();
  assert.equal(pose.toSVG(view), pose.toSVG());
  assert.equal(pose.toSVG({}), pose.toSVG());
  assert.notEqual(pose.toSVG({ azimuth: view.azimuth + 10 }), pose.toSVG());
  assert.notEqual(pose.toSVG({ elevation: view.elevation + 10 }), pose.toSVG());
  assert.notEqual(defaultView(), defaultView());  // a new object each time: a page may change its own
});

test("what the library refuses is a Matrix3DError with its line; JavaScript's wrong types are TypeErrors", () => {
  const pose = Transform.fromText(fixture("rotation.txt"));
  const refused = [
    [() => new Transform([NaN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]).toSVG(), /^pose 1 holds an infinite or NaN number$/],
    [() => drawSVG([pose, Transform.translation(Infinity, 0, 0)]), /^pose 2 holds an infinite or NaN number$/],
    [() => pose.toSVG({ azimuth: NaN }), /azimuth and elevation must be finite/],
    [() => pose.toSVG({ elevation: -Infinity }), /azimuth and elevation must be finite/],
    [() => pose.toSVG({ points: [0, 0, 0, 1, NaN, 0] }), /point/],
    [() => drawSVG([]), /^there is no pose to draw \(count 0\)$/],
  ];
  for (const [call, line] of refused) assert.throws(call, (e) => e instanceof Matrix3DError && line.test(e.message), String(line));
  const wrong = [
    [() => pose.toSVG({ azimuth: "30" }), TypeError, /^matrix3d: toSVG: azimuth must be a number, not string$/],
    [() => pose.toSVG(null), TypeError, /^matrix3d: toSVG: the options must be an object$/],
    [() => pose.toSVG({ points: [1, 2] }), RangeError, /^matrix3d: toSVG: points has 2 floats, not a multiple of 3$/],
    [() => pose.toSVG({ points: 5 }), TypeError, /^matrix3d: toSVG: expected points as a Float32Array or an array of numbers$/],
    [() => pose.toSVG({ points: [1, 2, "3"] }), TypeError, /^matrix3d: expected a number, not string$/],
    [() => drawSVG([pose, 3]), TypeError, /^matrix3d: drawSVG: expected a Transform$/],
    [() => drawSVG(pose), TypeError, /^matrix3d: drawSVG: expected an array of Transforms$/],
  ];
  for (const [call, type, message] of wrong) assert.throws(call, (e) => e instanceof type && message.test(e.message), String(message));
});
