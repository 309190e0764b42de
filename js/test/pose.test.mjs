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

// What the page shows of each view (evaluated in the page): the world's
// axes and the pose's, as the vectors from their origins to their ends, the
// image of the unit cube's first edge before the pose, each axis end's
// place in the window.
const geometry = `(() => {
  const views = {};
  for (const view of document.querySelectorAll("#picture .view")) {
    const name = [...view.classList].find((c) => c !== "view");
    const world = view.querySelector(".world").getAttribute("d").match(/-?[0-9.]+/g).map(Number);
    const cube = view.querySelector(".cube-before").getAttribute("d").match(/-?[0-9.]+/g).map(Number);
    const g = { origin: [world[0], world[1]], world: {}, pose: {}, end: {}, unit: Math.hypot(cube[2] - cube[0], cube[3] - cube[1]) };
    ["x", "y", "z"].forEach((axis, k) => { g.world[axis] = [world[4 * k + 2] - world[0], world[4 * k + 3] - world[1]]; });
    for (const axis of ["x", "y", "z"]) {
      const line = view.querySelector(".pose .axis." + axis + " line");
      const [x1, y1, x2, y2] = ["x1", "y1", "x2", "y2"].map((a) => Number(line.getAttribute(a)));
      g.pose[axis] = [x2 - x1, y2 - y1];
      g.poseOrigin = [x1, y1];
      const r = view.querySelector(".pose .axis." + axis + " circle").getBoundingClientRect();
      g.end[axis] = [r.x + r.width / 2, r.y + r.height / 2];
    }
    g.title = view.querySelector("text").textContent;
    g.html = view.outerHTML;
    views[name] = g;
  }
  return views;
})()`;

// Whether a and b point the same way (sign 1) or opposite ways (-1), to the
// picture's tenth of a pixel; two points, when the view sees the axis end on.
function assertAlong(a, b, sign, what) {
  const la = Math.hypot(...a), lb = Math.hypot(...b);
  if (lb < 0.5) {
    assert.ok(la < 0.5, `${what}: ${a} should be a point, as ${b}`);
    return;
  }
  const cross = (a[0] * b[1] - a[1] * b[0]) / (la * lb), dot = (a[0] * b[0] + a[1] * b[1]) / (la * lb);
  assert.ok(Math.abs(cross) < 0.01 && Math.sign(dot) === sign, `${what}: ${a} along ${sign} x ${b}`);
}

const red = [0xd6, 0x27, 0x28];  // the x axis' colour
const near = (rgb, want) => rgb.every((v, i) => Math.abs(v - want[i]) <= 24);

test("the pose page from the installed tarball: typed, dragged, refused", { timeout: 180000 }, async (t) => {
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
  // In every view the pose's x axis is drawn along the world's y, its y
  // along the world's -x, its z along the world's z; its origin 2 units
  // along x and 1 up (the unit cube's edge is the unit).
  const before = await page.evaluate(geometry);
  assert.deepEqual(Object.keys(before).sort(), ["front", "oblique", "side", "top"]);
  for (const [name, g] of Object.entries(before)) {
    assertAlong(g.pose.x, g.world.y, 1, `${name} x`);
    assertAlong(g.pose.y, g.world.x, -1, `${name} y`);
    assertAlong(g.pose.z, g.world.z, 1, `${name} z`);
  }
  const offset = (g) => [(g.poseOrigin[0] - g.origin[0]) / g.unit, (g.poseOrigin[1] - g.origin[1]) / g.unit];
  for (const [name, want] of [["top", [2, 0]], ["front", [2, -1]]]) {
    offset(before[name]).forEach((v, i) => assert.ok(Math.abs(v - want[i]) < 0.01, `${name} origin ${offset(before[name])}`));
  }
  // Rendered: the x axis' end is red on the screen where the top view puts it.
  assert.ok(near(await page.pixel(...before.top.end.x), red), `${await page.pixel(...before.top.end.x)} at ${before.top.end.x}`);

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
  // Only the oblique view turned; its x axis' end moved, and is red there.
  const after = await page.evaluate(geometry);
  for (const name of ["top", "front", "side"]) assert.equal(after[name].html, before[name].html, name);
  assert.equal(after.oblique.title, `oblique, azimuth ${dragged.azimuth}°, elevation ${dragged.elevation}°`);
  assert.ok(Math.hypot(after.oblique.end.x[0] - before.oblique.end.x[0], after.oblique.end.x[1] - before.oblique.end.x[1]) > 5);
  assertAlong(after.oblique.pose.x, after.oblique.world.y, 1, "turned oblique x");
  assert.ok(near(await page.pixel(...after.oblique.end.x), red), `${await page.pixel(...after.oblique.end.x)}`);

  // Malformed: each reader's line, and the last picture stays.
  const bad = "1 0 0\n0 1 0\n0 0 x\n";
  now = await typed(bad);
  const line = (read) => { try { read(bad); } catch (e) { return e.message; } throw new Error("read"); };
  assert.equal(now.error, `As a matrix file: ${line(m.Transform.fromText)}\nAs a 4x4 matrix: ${line(m.Transform.fromHomogeneousText)}`);
  assert.equal(now.svg, await asShown(turned.toSVG(dragged)));

  // Read, but not drawable: the drawing's line; then a good one again.
  const nan = "nan 0 0\n0 1 0\n0 0 1\n0 0 0\n";
  now = await typed(nan);
  assert.throws(() => m.Transform.fromText(nan).toSVG(), (e) => e.message === now.error && e instanceof m.Matrix3DError);
  assert.equal(now.svg, await asShown(turned.toSVG(dragged)));
  now = await typed(turn);
  assert.equal(now.error, "");
  assert.equal(now.svg, await asShown(turned.toSVG(dragged)));
});
