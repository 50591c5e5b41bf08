// The game installed and offline: its manifest and icons load and Chromium finds nothing that
// keeps it from being installed; once loaded, the game starts and plays level 1 with the network
// gone, and what a page fetched later (a world's music, a test script) is there too, but never a
// failed answer; a new build served later takes over only as a whole: every page gets its
// index.html, scripts, .wasm and .data from one build, while the new service worker installs
// (however slowly the page loads) and after it has taken over.
// Usage: node offline.mjs WEB_DIR SCRIPT_DIR
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cp, mkdtemp, readFile, readdir, rm, writeFile, mkdir } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import * as h from "./harness.mjs";

const [webDir, scriptDir] = process.argv.slice(2).map((p) => new URL(p, `file://${process.cwd()}/`).pathname.replace(/\/$/, ""));
const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const { server, base, site } = await h.serve(webDir, scriptDir);
const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));
const work = await mkdtemp(path.join(tmpdir(), "drakefeast-offline-"));

// A track as the page would fetch it after the start, beside the page.
const TRACK = "music/meadow.ogg";
const trackBytes = Buffer.from(Array.from({ length: 40000 }, (_, i) => (i * 7919) % 251));

// What the page got, part by part: each part of a marked copy of the build (below) says which
// build it belongs to, and the page notes it as the part arrives.
function noteBuilds() {
  window.drakefeastBuilds = {};
  const MARK = /drakefeast-build:(\w)$/;
  const open = XMLHttpRequest.prototype.open, send = XMLHttpRequest.prototype.send;
  XMLHttpRequest.prototype.open = function (method, url, ...rest) {
    this.drakefeastUrl = String(url);
    return open.call(this, method, url, ...rest);
  };
  // While a test holds the page (drakefeastHeld), its .wasm and .data wait: a slow download.
  XMLHttpRequest.prototype.send = function (...args) {
    if (!this.drakefeastUrl.endsWith(".data")) return send.apply(this, args);
    this.addEventListener("load", () => {
      const tail = new TextDecoder().decode(new Uint8Array(this.response).slice(-32));
      window.drakefeastBuilds["drakefeast.data"] = MARK.exec(tail)?.[1] ?? "unmarked";
    });
    (window.drakefeastHeld || Promise.resolve()).then(() => send.apply(this, args));
  };
  const fetch = window.fetch;
  window.fetch = function (input, init) {
    if (String(input).endsWith(".wasm") && window.drakefeastHeld) return window.drakefeastHeld.then(() => fetch.call(this, input, init));
    return fetch.call(this, input, init);
  };
  const noteModule = (result) => {
    const [mark] = WebAssembly.Module.customSections(result.module, "drakefeast-build");
    window.drakefeastBuilds["drakefeast.wasm"] = mark ? new TextDecoder().decode(mark) : "unmarked";
    return result;
  };
  const streaming = WebAssembly.instantiateStreaming, instantiate = WebAssembly.instantiate;
  WebAssembly.instantiateStreaming = (...args) => streaming.apply(WebAssembly, args).then(noteModule);
  WebAssembly.instantiate = (...args) => instantiate.apply(WebAssembly, args).then((r) => (r.module ? noteModule(r) : r));
}
const PAGE_PARTS = ["index.html", "drakefeast-save.js", "drakefeast-page.js", "drakefeast.js", "drakefeast.wasm", "drakefeast.data"];

// The build's parts as its service worker lists them (a build without one: the page's own).
async function partsOf(dir) {
  const sw = await readFile(path.join(dir, "sw.js"), "utf8").catch(() => null);
  if (sw === null) return PAGE_PARTS;
  return Object.keys(JSON.parse(/const PARTS = (\{[^}]*\})/.exec(sw)[1].replace(/,\s*\}$/, "}")));
}
const buildOf = async (dir) => /const BUILD = "(\w+)"/.exec(await readFile(path.join(dir, "sw.js"), "utf8"))[1];

// A copy of the build whose page parts each say `mark`, with its service worker written again for
// their bytes as the build writes it; and the track beside it.
async function markedCopy(mark) {
  const dir = path.join(work, mark);
  await mkdir(dir);
  for (const name of await readdir(webDir)) {
    if (!name.startsWith("drakefeast-node")) await cp(path.join(webDir, name), path.join(dir, name), { recursive: true });
  }
  const file = (name) => path.join(dir, name);
  const html = await readFile(file("index.html"), "utf8");
  await writeFile(file("index.html"), html.replace("<head>", `<head>\n<script>(self.drakefeastBuilds ||= {})["index.html"] = "${mark}";</script>`));
  for (const name of ["drakefeast-save.js", "drakefeast-page.js", "drakefeast.js"]) {
    await writeFile(file(name), (await readFile(file(name), "utf8")) + `\n;(self.drakefeastBuilds ||= {})[${JSON.stringify(name)}] = "${mark}";\n`);
  }
  // A wasm custom section (id 0: its size, its name's length, the name, the contents) is ignored.
  const section = Buffer.concat([Buffer.from("drakefeast-build"), Buffer.from(mark)]);
  await writeFile(file("drakefeast.wasm"), Buffer.concat([await readFile(file("drakefeast.wasm")),
                                                          Buffer.from([0, section.length + 1, 16]), section]));
  await writeFile(file("drakefeast.data"), Buffer.concat([await readFile(file("drakefeast.data")), Buffer.from(`drakefeast-build:${mark}`)]));
  execFileSync("cmake", [`-DWEB_DIR=${dir}`, `-DTEMPLATE=${path.join(source, "app/web/sw.js")}`,
                         `-DPARTS=${(await partsOf(webDir)).join(";")}`, "-P", path.join(source, "app/web/service-worker.cmake")]);
  await mkdir(file("music"));
  await writeFile(file(TRACK), trackBytes);
  return dir;
}

// The page's service worker once it is in charge of the page.
async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker?.controller, { timeout: 60000 })
    .catch(() => assert.fail("no service worker took charge of the page"));
}

const cacheNames = (page) => page.evaluate(() => caches.keys());
// A file as the page fetches it: its bytes, else the status, else "failed" (no answer).
const fetchedBytes = (page, name) => page.evaluate(async (name) => {
  const r = await fetch(name).catch(() => null);
  if (!r) return "failed";
  return r.ok ? Array.from(new Uint8Array(await r.arrayBuffer())) : r.status;
}, name);

// The page's service workers as the browser reports them (DevTools' ServiceWorker domain, from a
// page of no origin of ours, which keeps no worker in use): the latest state of each version.
async function workerVersions(browser) {
  const [blank] = await browser.pages();
  const cdp = await blank.createCDPSession();
  const versions = new Map();
  cdp.on("ServiceWorker.workerVersionUpdated", ({ versions: updated }) => {
    for (const v of updated) if (v.scriptURL.startsWith(base)) versions.set(v.versionId, v.status);
  });
  await cdp.send("ServiceWorker.enable");
  return versions;
}

async function installable(profile) {
  const browser = await h.launch(profile);
  try {
    const page = await h.phonePage(browser);
    await h.openGame(page, base + "index.html");
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      if (!link) return null;
      const m = await (await fetch(link.href)).json();
      // Each icon drawn by the browser at the size it claims.
      m.drawn = await Promise.all(m.icons.map((icon) => new Promise((ok) => {
        const image = new Image();
        image.onload = () => ok(`${image.naturalWidth}x${image.naturalHeight}`);
        image.onerror = () => ok("broken");
        image.src = new URL(icon.src, link.href).href;
      })));
      m.pageColour = getComputedStyle(document.body).backgroundColor;
      return m;
    });
    assert.ok(manifest, "the page links its manifest");
    assert.equal(manifest.name, "Drakefeast");
    assert.ok(manifest.short_name && manifest.short_name.length <= 12, `a short name for under the icon: ${manifest.short_name}`);
    assert.equal(manifest.display, "fullscreen");
    assert.equal(manifest.orientation, "landscape");
    assert.equal(manifest.start_url, ".");
    assert.equal(manifest.scope, ".");
    assert.ok(manifest.id, "the manifest names the game with an id");
    for (const colour of [manifest.theme_color, manifest.background_color])
      assert.equal(`rgb(${[1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16)).join(", ")})`, manifest.pageColour);
    assert.deepEqual(manifest.icons.map((i) => `${i.sizes} ${i.type}`), ["192x192 image/png", "512x512 image/png"]);
    assert.deepEqual(manifest.drawn, ["192x192", "512x512"], "the icons are the sizes they claim");
    await controlled(page);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, [], "Chromium would install the game");
    const { errors } = await cdp.send("Page.getAppManifest");
    assert.deepEqual(errors, [], "the manifest as Chromium reads it");
    h.clean(page, "installable");
  } finally {
    await browser.close();
  }
}

// Loaded once, then with the network gone (the page offline, the server answering nothing): the
// game starts and level 1 is won; a test script and a track fetched online come back offline; a
// file that was not there is not kept as missing.
async function offline(profile) {
  site.webDir = await markedCopy("O");
  const browser = await h.launch(profile);
  try {
    let page = await h.phonePage(browser);
    await h.openGame(page, base + "index.html");
    await controlled(page);
    assert.deepEqual(await fetchedBytes(page, TRACK), Array.from(trackBytes));
    assert.equal(await fetchedBytes(page, "music/nosuch.ogg"), 404);
    assert.equal(await page.evaluate(() => caches.match("music/nosuch.ogg").then((r) => r?.status ?? "not kept")), "not kept",
                 "a missing file's 404 is not kept");
    await page.close();
    page = await h.phonePage(browser);
    await page.goto(`${base}index.html?script=level1-win.script`);
    await page.waitForFunction(() => document.getElementById("loading").textContent.includes("exit"), { timeout: 60000 });
    assert.ok(page.log.lines.includes("drakefeast: exit 0"), page.log.lines.join("\n"));
    await page.close();

    site.online = false;
    const askedOnline = site.asked.length;
    page = await h.phonePage(browser);
    await page.setOfflineMode(true);
    await h.openGame(page, base + "index.html");
    assert.equal((await h.winLevel1(page)).store.LEVEL2, 1, "level 1 won offline");
    assert.deepEqual(await fetchedBytes(page, TRACK), Array.from(trackBytes), "the track fetched online is kept");
    h.clean(page, "offline");
    await page.close();

    // As an installed game opens: the folder itself (the manifest's start_url).
    page = await h.phonePage(browser);
    await page.setOfflineMode(true);
    await h.openGame(page, base);
    assert.equal((await h.dump(page)).store.LEVEL2, 1, "the folder opens the game offline, its save kept");
    h.clean(page, "the folder offline");
    await page.close();

    page = await h.phonePage(browser);
    await page.setOfflineMode(true);
    await page.goto(`${base}index.html?script=level1-win.script`);
    await page.waitForFunction(() => document.getElementById("loading").textContent.includes("exit"), { timeout: 60000 });
    assert.ok(page.log.lines.includes("drakefeast: exit 0"), `the script offline: ${page.log.lines.join("\n")}`);
    assert.deepEqual(site.asked.slice(askedOnline).filter((name) => name !== "sw.js"), [],
                     "offline, only the worker's own update check tried the network");
  } finally {
    site.online = true;
    await browser.close();
  }
}

// Build A served and loaded; then build B served. A page loading while B's worker installs (its
// .wasm and .data held back till B is installed) gets every part from A, and keeps A's worker;
// once the last page of A is closed, B's worker takes over: a new page gets every part from B,
// the track carried over, and A's cache is gone.
async function update(profile) {
  const a = await markedCopy("A"), b = await markedCopy("B");
  const [buildA, buildB] = [await buildOf(a), await buildOf(b)];
  site.webDir = a;
  const browser = await h.launch(profile);
  try {
    const versions = await workerVersions(browser);
    let page = await h.phonePage(browser);
    await page.evaluateOnNewDocument(noteBuilds);
    await h.openGame(page, base + "index.html");
    await controlled(page);
    const parts = (mark) => Object.fromEntries(PAGE_PARTS.map((p) => [p, mark]));
    assert.deepEqual(await page.evaluate(() => window.drakefeastBuilds), parts("A"), "the first load");
    await fetchedBytes(page, TRACK);

    site.webDir = b;
    const hold = await page.evaluateOnNewDocument(() => { window.drakefeastHeld = new Promise((ok) => { window.drakefeastRelease = ok; }); });
    await page.reload({ waitUntil: "domcontentloaded" });
    // B's worker installed; a second update check, queued behind its install, ends only once the
    // install has done all it does (a worker that skips waiting is active by then).
    const state = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      await r.update();
      const w = r.installing || r.waiting;
      if (!w) return "no new worker";
      if (w.state === "installing")
        await new Promise((ok) => w.addEventListener("statechange", () => { if (w.state !== "installing") ok(); }));
      await r.update();
      return r.waiting ? r.waiting.state : `no worker waiting; the new one is ${w.state}`;
    });
    const newest = Math.max(...versions.keys());
    await page.evaluate(() => window.drakefeastRelease());
    await page.waitForFunction(() => document.getElementById("loading").style.display === "none", { timeout: 60000 });
    await page.removeScriptToEvaluateOnNewDocument(hold.identifier);
    assert.deepEqual(await page.evaluate(() => window.drakefeastBuilds), parts("A"), "a page loading while B installs");
    assert.equal(state, "installed", "build B's worker installs beside A's and waits");
    assert.equal((await h.dump(page)).scene, "Title");
    assert.deepEqual((await cacheNames(page)).sort(), [`drakefeast-${buildA}`, `drakefeast-${buildB}`].sort());
    h.clean(page, "during the update");
    await page.close();

    // A's worker goes and B's (the newer version) is the only one left, active.
    const taken = () => {
      const states = [...versions.values()].filter((s) => s !== "redundant");
      return states.length === 1 && states[0] === "activated" && Math.max(...versions.keys()) === newest;
    };
    for (let tries = 0; !taken(); ++tries) {
      assert.ok(tries < 100, `build B's worker takes over once no page of A is open: ${JSON.stringify([...versions])}`);
      await pause(100);
    }
    page = await h.phonePage(browser);
    await page.evaluateOnNewDocument(noteBuilds);
    await h.openGame(page, base + "index.html");
    assert.deepEqual(await page.evaluate(() => window.drakefeastBuilds), parts("B"), "after the update");
    assert.deepEqual(await cacheNames(page), [`drakefeast-${buildB}`], "A's cache is gone");
    site.online = false;
    await page.setOfflineMode(true);
    assert.deepEqual(await fetchedBytes(page, TRACK), Array.from(trackBytes), "the track carried over into B's cache");
    h.clean(page, "after the update");
  } finally {
    site.online = true;
    await browser.close();
  }
}

const cases = { installable, offline, update };
const only = process.argv[4];
try {
  for (const [name, run] of Object.entries(cases)) {
    if (only && !name.includes(only)) continue;
    const profile = await h.newProfile();
    try {
      await run(profile);
      console.log(`browser offline: ${name}: passed`);
    } finally {
      await h.dropProfile(profile);
    }
  }
} finally {
  server.close();
  await rm(work, { recursive: true, force: true });
}
