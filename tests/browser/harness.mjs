// What every browser test needs: the web build served on 127.0.0.1, Debian's Chromium as a phone
// (landscape, touch), a page that may reach no other host, and the canvas's own coordinates.
import assert from "node:assert/strict";
import { mkdtemp, rm } from "node:fs/promises";
import { existsSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { serveFolder } from "../../app/web/serve.mjs";

// The page's folder served as a player's browser gets it (app/web/serve.mjs: on 127.0.0.1 only,
// the build's compressed parts), and the test scripts beside it (`?script=NAME`). `site` is what a
// test may change as it runs: the folder served (`webDir`), whether the server answers at all
// (`online`), and the paths asked for (`asked`).
export async function serve(webDir, scriptDir, options = {}) {
  const site = { webDir, online: true, asked: [] };
  const served = await serveFolder(webDir, { ...options, site, also: scriptDir ? { ".script": scriptDir } : {} });
  return { ...served, site };
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const file = path.join(dir, name);
      if (existsSync(file)) return file;
    }
  }
  throw new Error("no chromium on PATH (Debian: apt-get install chromium), or set CHROMIUM");
}

// Lighthouse, from this folder's packages (bench/web/measure.mjs), loaded only when asked for.
export const lighthouse = async () => (await import("lighthouse")).default;

export async function newProfile() { return mkdtemp(path.join(tmpdir(), "drakefeast-chromium-")); }
export async function dropProfile(dir) { await rm(dir, { recursive: true, force: true }); }

export async function launch(profile, extraArgs = []) {
  const args = [...extraArgs, "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium will not start as root without it
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile, args });
}

export const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };

// A page on the phone that fails the test on any request off 127.0.0.1 and keeps its console.
export async function phonePage(browser, viewport = PHONE) {
  const page = await browser.newPage();
  if (viewport.isMobile)
    await page.emulate({ viewport, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36" });
  else
    await page.setViewport(viewport);
  page.log = { errors: [], offHost: [], lines: [] };
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    const url = new URL(request.url());
    if ((url.protocol === "http:" || url.protocol === "https:" || url.protocol === "ws:") && url.hostname !== "127.0.0.1") {
      page.log.offHost.push(request.url());
      request.abort();
    } else {
      request.continue();
    }
  });
  page.on("console", (m) => {
    page.log.lines.push(m.text());
    if (m.type() === "error") page.log.errors.push(m.text());
  });
  page.on("pageerror", (e) => page.log.errors.push(String(e)));
  return page;
}

// The bytes each response of the page took on the wire (CDP's encodedDataLength: headers and the
// body as sent, compressed or not), in the order they finished. `until()` stops counting.
export async function watchWire(page) {
  const cdp = await page.createCDPSession();
  const requests = new Map(), finished = [];
  let counting = true;
  cdp.on("Network.responseReceived", ({ requestId, response }) => {
    const encoding = Object.entries(response.headers).find(([k]) => k.toLowerCase() === "content-encoding")?.[1] || "none";
    requests.set(requestId, { url: response.url, encoding, status: response.status });
  });
  cdp.on("Network.loadingFinished", ({ requestId, encodedDataLength }) => {
    const r = requests.get(requestId);
    if (counting && r) finished.push({ ...r, name: new URL(r.url).pathname.replace(/^\//, "") || "index.html", bytes: encodedDataLength });
  });
  await cdp.send("Network.enable");
  return { finished, until() { counting = false; return finished.slice(); } };
}

// Of what `wire` saw, the responses the page had whole by `shown` (its own clock, e.g. the first frame).
export async function wireBefore(page, wire, shown) {
  const ends = await page.evaluate(() => performance.getEntriesByType("resource").map((e) => [e.name, e.responseEnd]));
  const late = new Set(ends.filter(([, end]) => end > shown).map(([name]) => name));
  return wire.until().filter((r) => !late.has(r.url));
}

// No request left 127.0.0.1 and nothing was said on the console as an error.
export function clean(page, what) {
  assert.deepEqual(page.log.offHost, [], `${what}: requests off 127.0.0.1`);
  assert.deepEqual(page.log.errors, [], `${what}: console errors`);
}

export async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById("loading").style.display === "none", { timeout: 60000 });
}

export const dump = (page) => page.evaluate(() => window.drakefeast.dump());

// The margin the game draws beside its 1280x720 canvas on a page of w x h: from 16:9 to 21:9 the
// page is filled, the canvas in the middle; other shapes get bars.
export function screenMargin(w, h) {
  const drawn = 720 * Math.min(w / h, 21 / 9);
  return Math.max(0, Math.floor((drawn - 1280) / 2));
}

// The page point of a canvas pixel (the 1280x720 canvas, origin bottom-left, y up; x below 0 or
// beyond 1280 lies in the margins), as the game draws it inside the page.
export async function pagePoint(page, [x, y]) {
  const { w, h } = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  const m = screenMargin(w, h), drawn = 1280 + 2 * m;
  const s = Math.min(w / drawn, h / 720);
  return { x: (w - drawn * s) / 2 + (x + m) * s, y: (h - 720 * s) / 2 + (720 - y) * s };
}

export async function waitFor(page, test, what, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const d = await dump(page);
    if (test(d)) return d;
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}; the scene is ${d.scene} at game time ${d.time}`);
    await new Promise((ok) => setTimeout(ok, 100));
  }
}

export async function tap(page, canvasPoint) {
  const p = await pagePoint(page, canvasPoint);
  await page.touchscreen.tap(p.x, p.y);
}

// A finger pressed at `from`, drawn to `to` over `seconds`, lifted there; `beforeLift` runs while
// it is still down.
export async function swipe(page, from, to, seconds, beforeLift = async () => {}) {
  const a = await pagePoint(page, from), b = await pagePoint(page, to);
  await page.touchscreen.touchStart(a.x, a.y);
  const steps = Math.max(2, Math.round(seconds * 30));
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
    await new Promise((ok) => setTimeout(ok, 1000 * seconds / steps));
  }
  await beforeLift();
  await page.touchscreen.touchEnd();
}

// The same gestures with a desktop's mouse.
export const mouse = {
  async tap(page, canvasPoint) {
    const p = await pagePoint(page, canvasPoint);
    await page.mouse.click(p.x, p.y);
  },
  async swipe(page, from, to, seconds, beforeLift = async () => {}) {
    const a = await pagePoint(page, from), b = await pagePoint(page, to);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    const steps = Math.max(2, Math.round(seconds * 30));
    for (let i = 1; i <= steps; ++i) {
      await page.mouse.move(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
      await new Promise((ok) => setTimeout(ok, 1000 * seconds / steps));
    }
    await beforeLift();
    await page.mouse.up();
  },
};
export const touch = { tap, swipe };
export const DESKTOP = { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

export function objectNamed(d, name) {
  const o = d.objects.find((o) => o.name === name && o.active);
  if (!o) throw new Error(`no active object ${name} in ${d.scene}`);
  return o.position;
}

// The tutorial hand's gesture on level 1 (canvas pixels): pressed on the food (the level's first
// food lies there; later ones anywhere in its spawn area), drawn back, let go.
const HAND_FROM = [265.6, 316.8], HAND_TO = [147.6, 203.8], HAND_SECONDS = 0.8;
const PIXELS_PER_UNIT = 72;  // the level camera's: 1280 canvas pixels show 17.8 world units

// Where the camera shows a world point, in canvas pixels.
function onCanvas(d, [x, y]) {
  const [cx, cy] = d.tags.MainCamera.position;
  return [640 + (x - cx) * PIXELS_PER_UNIT, 360 + (y - cy) * PIXELS_PER_UNIT];
}

// From the title: Play, the challenge panel's button, and throws as the tutorial hand shows till
// level 1 is won (a miss plays it again); gives the dump that shows LEVEL2 unlocked. With
// `shotsDir` the first aim is kept as shotsDir/phone.png.
export async function winLevel1(page, input = touch, shotsDir = "") {
  const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));
  let d = await waitFor(page, (d) => d.scene === "Title" && d.objects.some((o) => o.name === "Play" && o.active) &&
                                    d.time > 6.5, "the title's Play");
  await input.tap(page, objectNamed(d, "Play"));
  d = await waitFor(page, (d) => d.scene === "LEVEL1" && d.tags.BTN_ENTENDI?.active, "level 1's challenge panel");
  const audio = await page.evaluate(() => window.Module.SDL2?.audioContext?.state);
  assert.equal(audio, "running", "the audio context runs after the first touch");
  await input.tap(page, d.tags.BTN_ENTENDI.position);
  for (let attempt = 0; attempt < 40; ++attempt) {
    d = await waitFor(page, (d) => d.store.LEVEL2 === 1 || d.tags.TELA_WL?.active ||
                                   (d.fields.GameManager_Script.jogoExecutando && d.tags.FOOD?.active &&
                                    d.fields.Shoot_Script?.tiro === false), "a food to throw", 30);
    if (d.store.LEVEL2 === 1) return d;
    if (d.tags.TELA_WL?.active) {  // a miss: play the level again
      await input.tap(page, d.tags.BTN_NOVAMENTE.position);
      d = await waitFor(page, (d) => d.tags.BTN_ENTENDI?.active, "the challenge panel again");
      await input.tap(page, d.tags.BTN_ENTENDI.position);
      continue;
    }
    const shots = attempt === 0 && input === touch && shotsDir;
    const from = onCanvas(d, d.tags.FOOD.position);
    const to = [from[0] + HAND_TO[0] - HAND_FROM[0], from[1] + HAND_TO[1] - HAND_FROM[1]];
    await input.swipe(page, from, to, HAND_SECONDS, async () => {
      if (shots) await page.screenshot({ path: path.join(shots, "phone.png") });
    });
    await pause(1500);
  }
  throw new Error("level 1 was not won in 40 throws");
}
