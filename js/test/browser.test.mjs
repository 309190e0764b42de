// A real browser: Debian's headless chromium loads examples/index.html from
// a loopback server, maps points through the package and computes the
// corpus digest, which it posts back; it must equal the native one.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";

import { chromium, chromiumFlags, haveChromium } from "./chromium.mjs";
import { digestDifferences, nativeDigest } from "./native_digest.mjs";

const root = fileURLToPath(new URL("..", import.meta.url));
const types = { ".html": "text/html", ".mjs": "text/javascript", ".js": "text/javascript" };

// Serves the package folder, and takes the page's report on POST /result.
function serve(onResult) {
  const server = createServer((request, response) => {
    if (request.method === "POST" && request.url === "/result") {
      let body = "";
      request.setEncoding("utf8");
      request.on("data", (chunk) => { body += chunk; });
      request.on("end", () => { response.end("ok"); onResult(body); });
      return;
    }
    const path = normalize(join(root, decodeURIComponent(new URL(request.url, "http://x").pathname)));
    if (!path.startsWith(root) || !existsSync(path) || !types[extname(path)]) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[extname(path)] }).end(readFileSync(path));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

test("the example page in headless chromium: points mapped, digest equal to the native one", async (t) => {
  const native = nativeDigest(t);
  if (native === null) return;
  if (!haveChromium(t)) return;
  let report;
  const reported = new Promise((resolve) => { report = resolve; });
  const server = await serve(report);
  const profile = mkdtempSync(join(tmpdir(), "matrix3d-chromium-"));
  const url = `http://127.0.0.1:${server.address().port}/examples/index.html?report=/result`;
  const flags = chromiumFlags(profile);
  const browser = spawn(chromium, [...flags, url], { stdio: ["ignore", "ignore", "pipe"], detached: true });
  let errors = "";
  browser.stderr.on("data", (chunk) => { errors += chunk; });
  const exited = new Promise((resolve) => browser.on("exit", (code) => resolve(`chromium exited (${code}): ${errors}`)));
  let timer;
  const timeout = new Promise((resolve) => { timer = setTimeout(() => resolve("no report in 120 s"), 120000); });
  try {
    const result = await Promise.race([reported, exited, timeout]);
    assert.ok(!/^(error|chromium exited|no report)/.test(result), result);
    const [points, ...digest] = result.trimEnd().split("\n");
    assert.equal(points, "points 1 3 3 0 2 3 1 2 4");
    assert.deepEqual(digestDifferences(native, digest.join("\n")), []);
  } finally {
    clearTimeout(timer);
    if (browser.exitCode === null) {
      try { process.kill(-browser.pid, "SIGTERM"); } catch { browser.kill("SIGTERM"); }
      await exited;
    }
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
