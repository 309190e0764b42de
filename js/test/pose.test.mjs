// The pose page as users get it: the tarball installed into an empty
// folder, that folder served over loopback, examples/pose.html opened in
// headless chromium and used as a person does: a matrix typed into the
// box, the picture dragged, a malformed matrix pasted.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, sep } from "node:path";
import test from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";

import { haveChromium, openPage } from "./chromium.mjs";

const pkg = fileURLToPath(new URL("..", import.meta.url));
const npm = process.platform === "win32" ? "npm.cmd" : "npm";
const types = { ".html": "text/html", ".mjs": "text/javascript", ".js": "text/javascript" };

function install(work) {
  const [packed] = JSON.parse(execFileSync(npm, ["pack", "--json", "--pack-destination", work], { cwd: pkg, encoding: "utf8" }));
  const app = join(work, "app");
  mkdirSync(app);
  writeFileSync(join(app, "package.json"), JSON.stringify({ name: "app", private: true }));
  execFileSync(npm, ["install", "--offline", "--no-audit", "--no-fund", join(work, packed.filename)], { cwd: app, stdio: "pipe" });
  return app;
}

// A static server of the folder, as `python3 -m http.server` would be.
function serve(folder) {
  const server = createServer((request, response) => {
    const path = normalize(join(folder, decodeURIComponent(new URL(request.url, "http://x").pathname)));
    if (!path.startsWith(folder + sep) || !existsSync(path) || !types[extname(path)]) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[extname(path)] }).end(readFileSync(path));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

test("the pose page from the installed tarball: typed, dragged, refused", async (t) => {
  if (!haveChromium(t)) return;
  const work = mkdtempSync(join(tmpdir(), "matrix3d-pose-"));
  t.after(() => rmSync(work, { recursive: true, force: true }));
  const app = install(work);
  // The package the page loads, in node: what the page must show.
  const m = await import(pathToFileURL(join(app, "node_modules/matrix3d/dist/matrix3d.mjs")).href);
  await m.ready;
  const server = await serve(app);
  t.after(() => server.close());
  const page = await openPage();
  t.after(() => page.close());
  await page.goto(`http://127.0.0.1:${server.address().port}/node_modules/matrix3d/examples/pose.html`);
  const state = () => page.evaluate(`new Promise((resolve) => requestAnimationFrame(() => resolve({
    box: document.getElementById("matrix").value,
    svg: document.getElementById("picture").innerHTML,
    error: document.getElementById("error").textContent,
    view: document.getElementById("view").textContent })))`);
  // The picture as the page's DOM holds an SVG string: parsed by the browser.
  const asShown = (svg) => page.evaluate(`(() => { const d = document.createElement("div");
    d.innerHTML = ${JSON.stringify(svg)}; return d.innerHTML; })()`);
  await page.evaluate(`new Promise((resolve) => { const f = () => document.querySelector("#picture svg") ? resolve() : setTimeout(f, 20); f(); })`);

  // As it opens: the example in the box, drawn in the library's view.
  const view = m.defaultView();
  let now = await state();
  assert.equal(now.error, "");
  assert.equal(now.view, `azimuth ${view.azimuth}°, elevation ${view.elevation}°`);
  assert.equal(now.svg, await asShown(m.Transform.fromText(now.box).toSVG()));

  // Typed in place of it: a quarter turn about z with a translation.
  const typed = async (text) => {
    await page.evaluate(`document.getElementById("matrix").select()`);
    await page.send("Input.insertText", { text });
    return state();
  };
  const turn = "0 -1 0\n1 0 0\n0 0 1\n2 0 1\n";
  now = await typed(turn);
  assert.equal(now.error, "");
  const turned = m.Transform.fromText(turn);
  assert.equal(now.svg, await asShown(turned.toSVG()));

  // A 4x4 matrix row by row: the same pose, the same picture.
  now = await typed(turned.toHomogeneousText());
  assert.equal(now.error, "");
  assert.equal(now.svg, await asShown(turned.toSVG()));

  // Dragged 40 pixels right and 20 down: half a degree a pixel.
  const box = await page.evaluate(`(() => { const r = document.querySelector("#picture svg").getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
  const mouse = (type, x, y, buttons) => page.send("Input.dispatchMouseEvent",
    { type, x, y, button: "left", buttons, clickCount: type === "mouseMoved" ? 0 : 1 });
  await mouse("mousePressed", box.x, box.y, 1);
  for (let step = 1; step <= 4; step++) await mouse("mouseMoved", box.x + 10 * step, box.y + 5 * step, 1);
  await mouse("mouseReleased", box.x + 40, box.y + 20, 0);
  now = await state();
  const dragged = { azimuth: view.azimuth - 20, elevation: view.elevation + 10 };
  assert.equal(now.view, `azimuth ${dragged.azimuth}°, elevation ${dragged.elevation}°`);
  assert.equal(now.svg, await asShown(turned.toSVG(dragged)));
  assert.notEqual(now.svg, await asShown(turned.toSVG()));

  // Malformed: each reader's line, and the last picture stays.
  const bad = "1 0 0\n0 1 0\n0 0 x\n";
  now = await typed(bad);
  const line = (read) => { try { read(bad); } catch (e) { return e.message; } throw new Error("read"); };
  assert.equal(now.error, `As a matrix file: ${line(m.Transform.fromText)}\nAs a 4x4 matrix: ${line(m.Transform.fromHomogeneousText)}`);
  assert.equal(now.svg, await asShown(turned.toSVG(dragged)));
});
