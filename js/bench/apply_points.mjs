// npm run bench [-- POINTS]: applyPoints on a million points against
// gl-matrix's vec3.transformMat4 over the same Float32Array (its loop and
// its vec3.forEach), and against the native library (bench/native_points.c,
// built here with cc against the native build in ../build, if there); and
// applyPoints on ModuleArrays (no copies).
// Median of 21 runs each, interleaved; then how often gl-matrix's result
// (double arithmetic, rounded once when stored) differs from float32
// arithmetic on 100 000 random affine point transforms.
// MATRIX3D_NATIVE_BUILD names the native build folder (default ../build).
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { mat4, vec3 } from "gl-matrix";

import * as matrix3d from "../dist/matrix3d.mjs";

const { Transform, ModuleArray, applyPoints } = matrix3d;
await matrix3d.ready;

const n = Number(process.argv[2] ?? 1000000);
const runs = 21;
const points = new Float32Array(3 * n);
for (let i = 0; i < points.length; i++) points[i] = ((i * 2654435761) % 2001) / 100 - 10;
const elements = [0.6, 0.8, 0, 0, -0.8, 0.6, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1];
const pose = new Transform(elements);
const m = mat4.clone(elements);
const out = new Float32Array(3 * n);

const inModule = new ModuleArray(3 * n), outInModule = new ModuleArray(3 * n);
inModule.array.set(points);
const contenders = {
  "matrix3d applyPoints": () => applyPoints(pose, points, out),
  "matrix3d applyPoints ModuleArray": () => applyPoints(pose, inModule.array, outInModule.array),
  "gl-matrix transformMat4 loop": () => {
    const v = vec3.create();
    for (let i = 0; i < points.length; i += 3) {
      v[0] = points[i]; v[1] = points[i + 1]; v[2] = points[i + 2];
      vec3.transformMat4(v, v, m);
      out[i] = v[0]; out[i + 1] = v[1]; out[i + 2] = v[2];
    }
  },
  "gl-matrix vec3.forEach": () => {
    out.set(points);
    vec3.forEach(out, 0, 0, 0, vec3.transformMat4, m);
  },
};

const times = Object.fromEntries(Object.keys(contenders).map((k) => [k, []]));
for (let r = 0; r < runs + 3; r++) {  // three warm-up rounds for the JIT
  for (const [name, run] of Object.entries(contenders)) {
    const start = performance.now();
    run();
    if (r >= 3) times[name].push(performance.now() - start);
  }
}
const median = (xs) => xs.slice().sort((a, b) => a - b)[xs.length >> 1];
const results = Object.fromEntries(Object.entries(times).map(([k, v]) => [k, median(v)]));

const build = process.env.MATRIX3D_NATIVE_BUILD ?? fileURLToPath(new URL("../../build", import.meta.url));
const lib = (dir, name) => join(build, "src/Objects/General", dir, name);
if (existsSync(lib("Matrix3D", "libMatrix3D.a"))) {
  const source = fileURLToPath(new URL("..", import.meta.url));
  const work = mkdtempSync(join(tmpdir(), "matrix3d-bench-"));
  const exe = join(work, "native_points");
  execFileSync("cc", ["-O2", join(source, "bench/native_points.c"), "-o", exe,
    `-I${join(source, "../src/Objects/General/Matrix3D/inc")}`, `-I${join(build, "src/Objects/General/Matrix3D/inc")}`,
    `-I${join(source, "../src/Objects/General/FloatVector/inc")}`, `-I${join(source, "../src/Objects/General/Array/inc")}`,
    lib("Matrix3D", "libMatrix3D.a"), lib("FloatVector", "libMatrix3DFloatVector.a"), lib("String", "libMatrix3DString.a"),
    "-lstdc++", "-lm"]);
  results["native matrix3DMultiplyPoints"] = Number(execFileSync(exe, [String(n), String(runs)], { encoding: "utf8" }).split(" ")[0]);
  rmSync(work, { recursive: true, force: true });
}

console.log(`${n} points, median of ${runs} runs (ms per call, ns per point)`);
for (const [name, ms] of Object.entries(results)) {
  console.log(`  ${name.padEnd(32)} ${ms.toFixed(3).padStart(9)} ms ${(ms * 1e6 / n).toFixed(2).padStart(7)} ns`);
}
const ours = results["matrix3d applyPoints"];
const peer = Math.min(results["gl-matrix transformMat4 loop"], results["gl-matrix vec3.forEach"]);
console.log(`  ours / fastest gl-matrix: ${(ours / peer).toFixed(3)} (goal <= 1.0)`);
if (results["native matrix3DMultiplyPoints"]) {
  const native = results["native matrix3DMultiplyPoints"];
  console.log(`  ours / native: ${(ours / native).toFixed(2)} (the cost of WebAssembly and the copies), ` +
    `ModuleArray / native: ${(results["matrix3d applyPoints ModuleArray"] / native).toFixed(2)} (of WebAssembly alone)`);
}

// gl-matrix against float32 arithmetic on random affine transforms: a
// random rotation-like block and translation, a random point each.
const cases = 100000;
let seed = 12345;
const random = () => ((seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0) / 4294967296) * 2 - 1;
let differ = 0;
const p = new Float32Array(3), g = new Float32Array(3);
for (let c = 0; c < cases; c++) {
  const e = Float32Array.from(elements, (_, i) => (i % 4 === 3 ? (i === 15 ? 1 : 0) : i >= 12 ? 100 * random() : random()));
  p[0] = 10 * random(); p[1] = 10 * random(); p[2] = 10 * random();
  vec3.transformMat4(g, p, e);
  const exact = applyPoints(new Transform(e), p);
  if (g[0] !== exact[0] || g[1] !== exact[1] || g[2] !== exact[2]) differ++;
}
console.log(`gl-matrix differs from float32 arithmetic in ${differ} of ${cases} point transforms`);
