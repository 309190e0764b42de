// Debian's headless chromium for the browser tests: its flags, and a
// DevTools session over --remote-debugging-pipe (file descriptors 3 and 4,
// one JSON message per NUL-ended chunk), which drives a page as a user
// does (typed text, mouse drags) with no package of npm's.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { inflateSync } from "node:zlib";

export const chromium = process.env.CHROMIUM ?? "/usr/bin/chromium";

export function chromiumFlags(profile) {
  const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`];
  // The sandbox refuses to start as root; only then is it turned off.
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  return flags;
}

// Whether the test can run: in CI a missing chromium is a failure.
export function haveChromium(t) {
  if (existsSync(chromium)) return true;
  if (process.env.CI) throw new Error(`no ${chromium} (Debian: chromium)`);
  t.skip(`no ${chromium} (Debian: chromium)`);
  return false;
}

// A browser with one page: page.send(method, params) runs a DevTools
// command on the page, page.until(method) resolves on its next such event,
// page.evaluate(expression) is the value of an expression (awaited).
export async function openPage(size = { width: 1200, height: 900 }) {
  const profile = mkdtempSync(join(tmpdir(), "matrix3d-chromium-"));
  const browser = spawn(chromium, [...chromiumFlags(profile), "--remote-debugging-pipe",
    `--window-size=${size.width},${size.height}`, "about:blank"],
  { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"], detached: true });
  let errors = "";
  browser.stderr.on("data", (chunk) => { errors += chunk; });
  const exited = new Promise((resolve) => browser.on("exit", (code) => resolve(code)));
  const writer = browser.stdio[3], reader = browser.stdio[4];
  writer.on("error", () => {});  // a browser gone: its exit says why
  let next = 1, pending = "";
  const replies = new Map(), waiters = [];
  reader.setEncoding("utf8");
  reader.on("data", (chunk) => {
    pending += chunk;
    for (let end; (end = pending.indexOf("\0")) >= 0;) {
      const message = JSON.parse(pending.slice(0, end));
      pending = pending.slice(end + 1);
      if (message.id !== undefined) {
        const reply = replies.get(message.id);
        replies.delete(message.id);
        if (message.error) reply.reject(new Error(`${reply.method}: ${message.error.message}`));
        else reply.resolve(message.result);
      } else {
        for (let i = waiters.length - 1; i >= 0; i--) {
          if (waiters[i].method === message.method && waiters[i].session === message.sessionId) {
            waiters.splice(i, 1)[0].resolve(message.params);
          }
        }
      }
    }
  });
  const gone = exited.then((code) => { throw new Error(`chromium exited (${code}): ${errors}`); });
  gone.catch(() => {});
  const command = (method, params = {}, sessionId) => {
    const id = next++;
    const reply = new Promise((resolve, reject) => { replies.set(id, { method, resolve, reject }); });
    writer.write(`${JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) })}\0`);
    return Promise.race([reply, gone]);
  };
  const { targetId } = await command("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await command("Target.attachToTarget", { targetId, flatten: true });
  const page = {
    send: (method, params) => command(method, params, sessionId),
    until: (method) => Promise.race([new Promise((resolve) => waiters.push({ method, session: sessionId, resolve })), gone]),
    async evaluate(expression) {
      const { result, exceptionDetails } = await page.send("Runtime.evaluate",
        { expression, awaitPromise: true, returnByValue: true });
      if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
      return result.value;
    },
    async goto(url) {
      const loaded = page.until("Page.loadEventFired");
      await page.send("Page.navigate", { url });
      await loaded;
    },
    // The colour [r, g, b] of the page's pixel at (x, y), as rendered: a
    // screenshot of that one pixel (a 1x1 PNG, whose one row any filter
    // leaves as it is).
    async pixel(x, y) {
      const { data } = await page.send("Page.captureScreenshot",
        { format: "png", clip: { x: Math.floor(x), y: Math.floor(y), width: 1, height: 1, scale: 1 } });
      const png = Buffer.from(data, "base64");
      const chunks = [];
      let colourType = 0;
      for (let at = 8; at < png.length;) {
        const length = png.readUInt32BE(at), type = png.toString("latin1", at + 4, at + 8);
        if (type === "IHDR") colourType = png[at + 8 + 9];
        if (type === "IDAT") chunks.push(png.subarray(at + 8, at + 8 + length));
        at += 12 + length;
      }
      if (colourType !== 2 && colourType !== 6) throw new Error(`screenshot: PNG colour type ${colourType}`);
      return Array.from(inflateSync(Buffer.concat(chunks)).subarray(1, 4));
    },
    async close() {
      if (browser.exitCode === null) {
        try { process.kill(-browser.pid, "SIGTERM"); } catch { browser.kill("SIGTERM"); }
        await exited;
      }
      rmSync(profile, { recursive: true, force: true });
    },
  };
  try {
    await page.send("Page.enable");
    await page.send("Runtime.enable");
  } catch (e) {
    await page.close();
    throw e;
  }
  return page;
}
