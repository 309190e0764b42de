// The package as users get it: npm pack's tarball installed into an empty
// folder, imported as an ES module and required as CommonJS, and its
// TypeScript declarations checked by compiling programs against them.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";

const pkg = fileURLToPath(new URL("..", import.meta.url));
const npm = process.platform === "win32" ? "npm.cmd" : "npm";
const work = mkdtempSync(join(tmpdir(), "matrix3d-package-"));
test.after(() => rmSync(work, { recursive: true, force: true }));

const [packed] = JSON.parse(execFileSync(npm, ["pack", "--json", "--pack-destination", work], { cwd: pkg, encoding: "utf8" }));
const app = join(work, "app");
mkdirSync(app);
writeFileSync(join(app, "package.json"), JSON.stringify({ name: "app", private: true }));
execFileSync(npm, ["install", "--offline", "--no-audit", "--no-fund", join(work, packed.filename)], { cwd: app, stdio: "pipe" });

const node = (file) => execFileSync(process.execPath, [file], { cwd: app, encoding: "utf8" });
const program = `const run = (m) => m.ready.then(() => {
  const pose = m.Transform.translation(1, 2, 3).multiply(m.Transform.rotation(0, 0, 1, 90));
  console.log(m.version, Array.from(m.applyPoints(pose, new Float32Array([1, 0, 0]))).join(" "));
});`;

test("the tarball holds the built package, its guide and licence, and nothing of the build", () => {
  const files = packed.files.map((f) => f.path).sort();
  for (const f of ["dist/matrix3d.mjs", "dist/matrix3d.cjs", "dist/matrix3d.node.mjs", "dist/matrix3d.d.ts", "dist/matrix3d.d.mts",
    "dist/matrix3d.d.cts", "examples/index.html", "examples/corpus_digest.mjs", "examples/pose.html", "examples/pose.mjs",
    "package.json", "README.md", "LICENSE"]) {
    assert.ok(files.includes(f), `${f} in ${files}`);
  }
  // The licence is the project's, word for word.
  assert.equal(readFileSync(join(app, "node_modules/matrix3d/LICENSE"), "utf8"),
    readFileSync(join(pkg, "..", "LICENSE"), "utf8"));
  assert.deepEqual(files.filter((f) => /^(src|test|build|scripts)\//.test(f)), []);
});

test("its version is the project's", () => {
  const cmake = readFileSync(join(pkg, "..", "CMakeLists.txt"), "utf8");
  const project = /project\(Matrix3D\s+VERSION\s+([0-9.]+)/.exec(cmake)[1];
  assert.equal(packed.version, project);
  assert.equal(JSON.parse(readFileSync(join(app, "node_modules/matrix3d/package.json"), "utf8")).version, project);
});

test("installed from the tarball: import (ES module) and require (CommonJS)", () => {
  writeFileSync(join(app, "esm.mjs"), `import * as m from "matrix3d";\n${program}\nrun(m);\n`);
  writeFileSync(join(app, "cjs.cjs"), `const m = require("matrix3d");\n${program}\nrun(m);\n`);
  writeFileSync(join(app, "dynamic.cjs"), `${program}\nimport("matrix3d").then(run);\n`);
  const want = `${packed.version} 1 3 3\n`;
  assert.equal(node("esm.mjs"), want);
  assert.equal(node("cjs.cjs"), want);
  assert.equal(node("dynamic.cjs"), want);
  // The node example, as shipped, imports the installed package by name.
  assert.match(node("node_modules/matrix3d/examples/node.mjs"), /^Float32Array\(6\) \[ 1, 3, 3, 0, 2, 3 \]\n/);
});

test("import and require in one process share one module: each call takes the other's Transforms", () => {
  writeFileSync(join(app, "both.mjs"), `import * as esm from "matrix3d";
import { createRequire } from "node:module";
const cjs = createRequire(import.meta.url)("matrix3d");
await esm.ready;
const a = esm.Transform.translation(1, 2, 3).multiply(cjs.Transform.rotation(0, 0, 1, 90));
const b = cjs.Transform.rotation(0, 0, 1, 90).premultiply(esm.Transform.translation(1, 2, 3));
const points = new cjs.ModuleArray(3);
points.array.set([1, 0, 0]);
esm.applyPoints(b, points.array, points.array);
console.log(esm.Transform === cjs.Transform, esm.ready === cjs.ready, a.toString() === b.toString(),
  Array.from(points.array).join(" "), Array.from(cjs.applyPoints(a, new Float32Array([1, 0, 0]))).join(" "));
`);
  assert.equal(node("both.mjs"), "true true true 1 3 3 1 3 3\n");
});

// tsc from Debian's node-typescript (or one on PATH).
function tsc(t, files) {
  const result = spawnSync("tsc", ["--strict", "--noEmit", "--module", "nodenext", "--moduleResolution", "nodenext",
    "--target", "es2022", ...files], { cwd: app, encoding: "utf8" });
  if (result.error?.code === "ENOENT") {
    if (process.env.CI) throw new Error("tsc not found (Debian: node-typescript)");
    t.skip("tsc not found (Debian: node-typescript)");
    return null;
  }
  return result;
}

test("the declarations type a program, ES module and CommonJS, and catch misuse", (t) => {
  writeFileSync(join(app, "use.mts"), `import { ready, Transform, Matrix3DError, ModuleArray, applyPoints, applyNormals, pointsOrigin, composeMany, sinCos, fileFormat, version, defaultView } from "matrix3d";
await ready;
const pose: Transform = Transform.fromEuler("ZYX", 30, 0, 0).multiply(Transform.translation(1, 2, 3));
const out: Float32Array = applyPoints(pose, new Float32Array(3), new Float32Array(3));
const many: Float32Array = composeMany(pose, new Float32Array(16));
const buffer = new ModuleArray(3);
applyPoints(pose.withQuaternion(1, 0, 0, 0), buffer.array, buffer.array);
buffer.free();
const q: Float32Array = pose.quaternion();
const text: string = pose.toString();
const back: Transform = Transform.parse(text).inverse().interpolate(pose, 0.5).orthonormalize();
const rows: string = Transform.parseHomogeneous(pose.toHomogeneousString()).toHomogeneousString();
const e: Error = new Matrix3DError("x");
const v: string = version;
console.log(out, many, q, back.toArray(), rows, e, v, sinCos(30)[0]);
const turn: Transform = Transform.fromAxisAngle([0, 0, 1], 90).withEuler("xyz", [1, 2, 3]).withAxisAngleRadians(new Float32Array(3), 1);
const angles: Float32Array = Transform.fromEuler("ZYX", new Float32Array(3)).asEuler("ZYX");
const same: Transform = Transform.fromText(turn.toText({ exact: false })).multiply(Transform.fromHomogeneousText(turn.toHomogeneousText()));
const report: string = same.describe(["ZYX", "xyz"]) + same.describe("ZYX") + fileFormat();
console.log(angles, turn.asQuaternion(), report, Transform.fromRotationMatrix([[1, 0, 0], [0, 1, 0], [0, 0, 1]]));
const far: Float64Array = applyPoints(pose, new Float64Array(3), { origin: [1, 2, 3] });
const farOut: Float64Array = applyPoints(pose, new Float64Array(3), new Float64Array(3), { origin: pointsOrigin(far) });
const normals: Float32Array = applyNormals(pose, new Float32Array(3));
console.log(farOut, normals);
const picture: string = pose.toSVG({ azimuth: defaultView().azimuth, elevation: 10, points: new Float32Array(3) }) + pose.toSVG();
console.log(picture, pose.toSVG({ points: [1, 2, 3] }));
`);
  writeFileSync(join(app, "use.cts"), `import m = require("matrix3d");
m.ready.then(() => { const t: m.Transform = m.Transform.rotation(0, 0, 1, 90); console.log(t.euler("xyz")); });
`);
  writeFileSync(join(app, "misuse.mts"), `import { Transform, applyPoints } from "matrix3d";
Transform.translation("1", 2, 3);
applyPoints(Transform.identity(), [1, 2, 3]);
Transform.fromEuler("ZYX", 1, 2);
Transform.identity().toSVG({ azimuth: "30" });
`);
  const good = tsc(t, ["use.mts", "use.cts"]);
  if (good === null) return;
  assert.equal(good.status, 0, good.stdout + good.stderr);
  const bad = tsc(t, ["misuse.mts"]);
  assert.notEqual(bad.status, 0);
  assert.match(bad.stdout, /misuse\.mts\(2,23\): error TS2345/);
  assert.match(bad.stdout, /misuse\.mts\(3,35\): error TS2769: No overload matches this call/);  // Float32Array or Float64Array
  assert.match(bad.stdout, /misuse\.mts\(4,11\): error TS2575/);  // neither shape of the angles
  assert.match(bad.stdout, /misuse\.mts\(5,30\): error TS2322/);
});
