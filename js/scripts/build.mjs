// npm run build: the WebAssembly module through the project's CMake with
// emscripten's toolchain (cmake/toolchains/wasm32-emscripten.cmake), the
// library alone, then dist/ (matrix3d.mjs, matrix3d.cjs and the
// declarations) and the project's LICENSE copied next to package.json, for
// npm pack (a copy, kept out of git: the project has one licence file).
// MATRIX3D_JS_BUILD_DIR sets the build folder (default js/build), JOBS the
// parallel jobs (default 6), MATRIX3D_JS_CFLAGS the compile flags: by
// default -msimd128, WebAssembly's 128-bit SIMD (simd/wasm/ in the library;
// node 16.4, Chrome 91, Firefox 89, Safari 16.4 and later run it); an empty
// value builds the one-lane path, for older engines.
import { execFileSync } from "node:child_process";
import { copyFileSync, cpSync, existsSync, rmSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const pkg = resolve(here, "..");
const source = resolve(pkg, "..");
const build = resolve(process.env.MATRIX3D_JS_BUILD_DIR ?? join(pkg, "build"));
const jobs = process.env.JOBS ?? "6";
// Debian's emscripten runs node programs of its own (acorn) that it finds
// through NODE_PATH.
const env = { ...process.env };
if (!env.NODE_PATH && existsSync("/usr/share/nodejs")) env.NODE_PATH = "/usr/share/nodejs";

function run(command, args) {
  console.log(`> ${command} ${args.join(" ")}`);
  execFileSync(command, args, { stdio: "inherit", env });
}

const flags = process.env.MATRIX3D_JS_CFLAGS ?? "-msimd128";
run("cmake", ["-S", source, "-B", build,
  `-DCMAKE_TOOLCHAIN_FILE=${join(source, "cmake/toolchains/wasm32-emscripten.cmake")}`,
  "-DCMAKE_BUILD_TYPE=Release", "-DMATRIX3D_BUILD_JS=ON",
  `-DCMAKE_C_FLAGS=${flags}`, `-DCMAKE_CXX_FLAGS=${flags}`,
  "-DMATRIX3D_BUILD_TESTS=OFF", "-DMATRIX3D_BUILD_TOOL=OFF", "-DMATRIX3D_BUILD_EXAMPLES=OFF",
  "-DMATRIX3D_BUILD_BENCHMARKS=OFF", "-DMATRIX3D_INSTALL=OFF"]);
run("cmake", ["--build", build, "-j", jobs, "--target", "matrix3d_js_package"]);
rmSync(join(pkg, "dist"), { recursive: true, force: true });
cpSync(join(build, "js", "dist"), join(pkg, "dist"), { recursive: true });
copyFileSync(join(source, "LICENSE"), join(pkg, "LICENSE"));
console.log(`built ${join(pkg, "dist")}`);
