// The browser build's figures in one run, each beside its target: what a phone downloads (gzip,
// and the bytes the page's server sends before the first frame), the first frame after navigation
// (against a bare SDL2 page built against the same libraries), frames per second in level 1 under
// software WebGL, the wasm memory's peak over a play from the title to level 1 won, and
// Lighthouse's mobile scores with the parts sent as they are and compressed. A benchmark: it exits
// 0 when a target is missed, and non-zero only when something could not be measured.
// Usage: node bench/web/measure.mjs WEB_DIR [--loads N] [--lighthouse N] [--trace FILE]
//   --lighthouse N: Lighthouse runs of each server (medians; 0 skips them).
//   --trace FILE records a Chromium trace of the fps window into FILE (the fps is then measured while tracing).
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, writeFileSync, copyFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants as zlib, gzipSync } from "node:zlib";
import * as h from "../../tests/browser/harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));
const say = (text) => process.stderr.write(`measure: ${text}\n`);

const TARGETS = { transferBytes: 4e6, wireBytes: 2e6, firstFrameMs: 1500, fps: 58, heapBytes: 64 * 2 ** 20,
                  performance: 0.95, accessibility: 1, bestPractices: 1, tbtMs: 200 };
const PARTS = ["index.html", "drakefeast-save.js", "drakefeast-page.js", "drakefeast.js", "drakefeast.wasm", "drakefeast.data"];
// The tutorial hand's gesture on level 1 (canvas pixels), as tests/browser/play.mjs throws.
const HAND_FROM = [265.6, 316.8], HAND_TO = [147.6, 203.8], HAND_SECONDS = 0.8;

function options(argv) {
  const o = { webDir: null, loads: 5, lighthouse: 3, trace: null };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--loads") o.loads = Number(argv[++i]);
    else if (argv[i] === "--lighthouse") o.lighthouse = Number(argv[++i]);
    else if (argv[i] === "--trace") o.trace = path.resolve(argv[++i]);
    else if (!o.webDir) o.webDir = path.resolve(argv[i]);
    else throw new Error(`unexpected argument ${argv[i]}`);
  }
  if (!o.webDir) throw new Error("usage: node bench/web/measure.mjs WEB_DIR [--loads N] [--lighthouse N] [--trace FILE]");
  if (!Number.isInteger(o.loads) || o.loads < 1) throw new Error("--loads takes a whole number of at least 1");
  if (!Number.isInteger(o.lighthouse) || o.lighthouse < 0) throw new Error("--lighthouse takes a whole number");
  for (const part of PARTS) {
    if (!existsSync(path.join(o.webDir, part))) throw new Error(`${o.webDir} has no ${part}: run make web first`);
  }
  return o;
}

// 1. What the page costs to download, each part gzipped at level 9 as a server would send it.
function transferSizes(webDir) {
  return PARTS.map((name) => {
    const body = readFileSync(path.join(webDir, name));
    return { name, raw: body.length, gzip: gzipSync(body, { level: 9 }).length };
  });
}

// What the .data packs, by folder (a folder of assets/ on its own), from the file list in the .js:
// its bytes raw, gzipped at level 9 and brotli at quality 11 as a server would send them.
function dataFolders(webDir) {
  const js = readFileSync(path.join(webDir, "drakefeast.js"), "utf8");
  const data = readFileSync(path.join(webDir, "drakefeast.data"));
  const folders = new Map();
  for (const m of js.matchAll(/"filename":"([^"]+)","start":(\d+),"end":(\d+)/g)) {
    const parts = m[1].replace(/^\/data\//, "").split("/");
    const folder = m[1].startsWith("/data/") ? (parts[0] === "assets" && parts.length > 2 ? `${parts[0]}/${parts[1]}` : parts[0]) : "fonts";
    if (!folders.has(folder)) folders.set(folder, []);
    folders.get(folder).push(data.subarray(Number(m[2]), Number(m[3])));
  }
  return [...folders].map(([folder, pieces]) => {
    const body = Buffer.concat(pieces);
    return { folder, files: pieces.length, raw: body.length, gzip: gzipSync(body, { level: 9 }).length,
             brotli: brotliCompressSync(body, { params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length } }).length };
  }).sort((a, b) => b.brotli - a.brotli);
}

// The bare page, built into WEB_DIR/bare/ with em++ and pkg-config against the game's prefix;
// rebuilt only when its sources, the prefix or the command change.
function buildBare(webDir) {
  const prefix = execFileSync(path.join(root, "scripts/web-deps"), { encoding: "utf8", stdio: ["ignore", "pipe", "inherit"] })
    .trim().split("\n").pop();
  const env = { ...process.env, NODE_PATH: "/usr/share/nodejs", PKG_CONFIG_LIBDIR: path.join(prefix, "lib/pkgconfig"),
                PKG_CONFIG_PATH: "" };
  const sdl = execFileSync("pkg-config", ["--cflags", "--libs", "sdl2"], { env, encoding: "utf8" }).trim().split(/\s+/);
  const out = path.join(webDir, "bare");
  const args = ["-O3", "-sENVIRONMENT=web", path.join(here, "bare.cpp"), "-o", path.join(out, "bare.js"), ...sdl];
  const stamp = createHash("sha256").update(JSON.stringify(args)).update(readFileSync(path.join(here, "bare.cpp")))
    .update(readFileSync(path.join(prefix, "web-deps.versions"))).digest("hex");
  const stampFile = path.join(out, "stamp");
  mkdirSync(out, { recursive: true });
  copyFileSync(path.join(here, "bare.html"), path.join(out, "index.html"));
  if (existsSync(path.join(out, "bare.wasm")) && existsSync(stampFile) && readFileSync(stampFile, "utf8") === stamp) return;
  say(`building the bare SDL2 page into ${out}`);
  execFileSync("em++", args, { env, stdio: ["ignore", "inherit", "inherit"] });
  writeFileSync(stampFile, stamp);
}

// Put in every page before its own scripts: when the loading cover is hidden (the first frame),
// the wasm memory's size every 100 ms, animation frames, and the page's own glReadPixels calls.
function pageProbe() {
  const m = window.__measure = { shown: null, heapPeak: 0, heap: [], raf: 0, rafTimes: null, readPixels: 0, jsHeapPeak: 0,
                                  lastRaf: 0, long: [] };
  new MutationObserver(() => {
    const cover = document.getElementById("loading");
    if (m.shown === null && cover && cover.style.display === "none") m.shown = performance.now();
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ["style"] });
  const sample = () => {
    const bytes = window.Module && window.Module.HEAPU8 ? window.Module.HEAPU8.length : 0;
    if (bytes > m.heapPeak) m.heapPeak = bytes;
    if (bytes && (m.heap.length === 0 || m.heap[m.heap.length - 1].bytes !== bytes)) m.heap.push({ t: performance.now(), bytes });
    if (performance.memory && performance.memory.usedJSHeapSize > m.jsHeapPeak) m.jsHeapPeak = performance.memory.usedJSHeapSize;
  };
  setInterval(sample, 100);
  const tick = (t) => {
    ++m.raf;
    if (m.rafTimes) m.rafTimes.push(t);
    if (m.shown !== null && m.lastRaf >= m.shown && t - m.lastRaf > 50) m.long.push({ t, gap: t - m.lastRaf });
    m.lastRaf = t;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!C) continue;
    const read = C.prototype.readPixels;
    C.prototype.readPixels = function (...args) { ++m.readPixels; return read.apply(this, args); };
  }
}

async function probedPage(browser) {
  const page = await h.phonePage(browser);
  await page.evaluateOnNewDocument(pageProbe);
  return page;
}

// 2. One load on a fresh profile: navigation start to the cover hidden, in the page's own clock,
// and the bytes the server sent before it.
async function firstFrame(url) {
  const profile = await h.newProfile();
  const browser = await h.launch(profile);
  try {
    const page = await probedPage(browser);
    const wire = await h.watchWire(page);
    await page.goto(url);
    await page.waitForFunction(() => window.__measure.shown !== null, { timeout: 60000, polling: 50 }).catch(async (e) => {
      const state = await page.evaluate(() => JSON.stringify({ probe: window.__measure, cover: document.getElementById("loading")?.style.display }));
      throw new Error(`${url}: no first frame in 60 s (${state}; console: ${page.log.lines.join(" | ")})`);
    });
    const r = await page.evaluate(() => ({
      shown: window.__measure.shown,
      fetched: Object.fromEntries(performance.getEntriesByType("resource").map((e) => [e.name.split("/").pop(), e.responseEnd])),
    }));
    if (page.log.errors.length) throw new Error(`${url}: console errors: ${page.log.errors.join(" | ")}`);
    r.wire = await h.wireBefore(page, wire, r.shown);
    r.offHost = page.log.offHost.length;
    return r;
  } finally {
    await browser.close();
    await h.dropProfile(profile);
  }
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const n = s.length; return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };

// 3 and 4. One play on a fresh profile: title, Play, level 1, GO, 5 s of frames once the level
// runs, then the tutorial's throw till level 1 is won; the probe samples the heap all along.
async function play(base, trace) {
  const profile = await h.newProfile();
  const browser = await h.launch(profile);
  const scenes = [];
  const seen = (d) => { if (scenes[scenes.length - 1] !== d.scene) scenes.push(d.scene); };
  const until = (page, test, what, seconds) => h.waitFor(page, (d) => { seen(d); return test(d); }, what, seconds);
  const marks = {};
  try {
    const page = await probedPage(browser);
    await h.openGame(page, base + "index.html");
    const mark = async (name) => { marks[name] = await page.evaluate(() => performance.now()); };
    await mark("title shown");
    let d = await until(page, (d) => d.scene === "Title" && d.objects.some((o) => o.name === "Play" && o.active) && d.time > 6.5,
                        "the title's Play");
    await mark("Play tapped");
    await h.tap(page, h.objectNamed(d, "Play"));
    d = await until(page, (d) => d.scene === "LEVEL1" && d.tags.BTN_ENTENDI?.active, "level 1's challenge panel");
    await mark("level 1 panel");
    await h.tap(page, d.tags.BTN_ENTENDI.position);
    await mark("GO tapped");
    await until(page, (d) => d.fields.GameManager_Script.jogoExecutando, "level 1 running after GO");
    await mark("level running");

    // The level's throw clock gives 20 s for the first throw: the window (and any trace of it)
    // comes straight after GO.
    if (trace) {
      say(`tracing the fps window into ${trace}`);
      await page.tracing.start({ path: trace, screenshots: false,
        categories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "disabled-by-default-devtools.timeline.frame",
                     "v8.execute", "disabled-by-default-v8.cpu_profiler", "gpu", "viz", "cc"] });
    }
    const frames = await page.evaluate(async () => {
      const m = window.__measure;
      const f0 = window.drakefeast.dump().frame, t0 = performance.now(), r0 = m.raf;
      m.rafTimes = [];
      await new Promise((ok) => setTimeout(ok, 5000));
      const f1 = window.drakefeast.dump().frame, t1 = performance.now(), r1 = m.raf;
      const times = m.rafTimes;
      m.rafTimes = null;
      return { seconds: (t1 - t0) / 1000, frames: f1 - f0, rafs: r1 - r0, gaps: times.slice(1).map((t, i) => t - times[i]) };
    });
    if (trace) await page.tracing.stop();

    for (let attempt = 0; ; ++attempt) {
      if (attempt === 40) throw new Error("level 1 was not won in 40 throws");
      d = await until(page, (d) => d.store.LEVEL2 === 1 || d.tags.TELA_WL?.active ||
                                   (d.fields.GameManager_Script.jogoExecutando && d.tags.FOOD?.active &&
                                    Math.abs(d.tags.FOOD.position[1] - -0.6) < 0.05), "a food to throw", 30);
      if (d.store.LEVEL2 === 1) break;
      if (d.tags.TELA_WL?.active) {  // a miss: play the level again
        await h.tap(page, d.tags.BTN_NOVAMENTE.position);
        d = await until(page, (d) => d.tags.BTN_ENTENDI?.active, "the challenge panel again");
        await h.tap(page, d.tags.BTN_ENTENDI.position);
        continue;
      }
      await h.swipe(page, HAND_FROM, HAND_TO, HAND_SECONDS);
      await pause(1500);
    }
    await until(page, (d) => d.tags.TXT_WL?.text === "YOU WIN - GO NEXT", "the end panel");
    await mark("won");
    await pause(500);  // a last sample or more after the win
    const probe = await page.evaluate(() => window.__measure);
    const stalls = page.log.lines.filter((l) => /GPU stall due to ReadPixels/.test(l)).length;
    if (page.log.errors.length) throw new Error(`the play: console errors: ${page.log.errors.join(" | ")}`);
    return { frames, probe, marks, scenes, stalls, offHost: page.log.offHost.length };
  } finally {
    await browser.close();
    await h.dropProfile(profile);
  }
}

// Where the traced window's time went: busy time per frame on the page's main thread and the GPU
// process's, and the page's share spent reading the canvas back (GLES2::ReadPixels).
function traceSummary(file, frames) {
  const events = JSON.parse(readFileSync(file, "utf8")).traceEvents;
  const threads = new Map();
  for (const e of events) if (e.ph === "M" && e.name === "thread_name") threads.set(`${e.pid}:${e.tid}`, e.args.name);
  const sum = { main: 0, gpu: 0, readPixels: 0, script: 0 };
  for (const e of events) {
    if (e.ph !== "X") continue;
    const thread = threads.get(`${e.pid}:${e.tid}`), ms = e.dur / 1000;
    if (thread === "CrRendererMain") {
      if (e.name === "RunTask") sum.main += ms;
      else if (e.name === "GLES2::ReadPixels") sum.readPixels += ms;
      else if (e.name === "FireAnimationFrame") sum.script += ms;
    } else if (thread === "CrGpuMain" && e.name === "RunTask") sum.gpu += ms;
  }
  const per = (x) => `${(x / frames).toFixed(1)} ms`;
  return `Trace of the fps window, per frame: page main thread busy ${per(sum.main)}, of it reading the canvas back ` +
         `(GLES2::ReadPixels) ${per(sum.readPixels)} and the game's animation frame ${per(sum.script)}; GPU process main thread ${per(sum.gpu)}.`;
}

// 5. Lighthouse's mobile run (its throttling) on a fresh profile, the phone held sideways: its own
// phone is upright and would score the page's notice to turn it. Chromium resolves no host but
// 127.0.0.1, so a request elsewhere fails at once instead of waiting; such requests are counted.
const LIGHTHOUSE_PHONE = { mobile: true, width: 844, height: 390, deviceScaleFactor: 2, disabled: false };
async function lighthouseRun(url) {
  const lighthouse = await h.lighthouse();
  const profile = await h.newProfile();
  const browser = await h.launch(profile, ["--no-sandbox", "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"]);
  try {
    const port = Number(new URL(browser.wsEndpoint()).port);
    const result = await lighthouse(url, { port, logLevel: "error", output: "json", formFactor: "mobile",
                                           screenEmulation: LIGHTHOUSE_PHONE,
                                           onlyCategories: ["performance", "accessibility", "best-practices"] });
    const lhr = result?.lhr;
    if (!lhr) throw new Error(`Lighthouse gave no report for ${url}`);
    if (lhr.runtimeError) throw new Error(`Lighthouse on ${url}: ${lhr.runtimeError.code}: ${lhr.runtimeError.message}`);
    const failing = [];
    for (const category of Object.values(lhr.categories)) {
      for (const ref of category.auditRefs) {
        const a = lhr.audits[ref.id];
        if (ref.weight > 0 && a.score !== null && a.score < 1) failing.push(`${a.id} ${a.score}${a.displayValue ? ` (${a.displayValue})` : ""}`);
      }
    }
    const requests = lhr.audits["network-requests"]?.details?.items ?? [];
    return { performance: lhr.categories.performance.score, accessibility: lhr.categories.accessibility.score,
             bestPractices: lhr.categories["best-practices"].score, tbt: lhr.audits["total-blocking-time"].numericValue,
             failing, warnings: lhr.runWarnings, benchmarkIndex: lhr.environment.benchmarkIndex,
             offHost: requests.filter((r) => /^(https?|wss?):/.test(r.url) && new URL(r.url).hostname !== "127.0.0.1").length };
  } finally {
    await browser.close();
    await h.dropProfile(profile);
  }
}

const MB = (b) => `${(b / 1e6).toFixed(2)} MB`;
const MiB = (b) => `${(b / 2 ** 20).toFixed(1)} MiB`;
const ms = (x) => `${Math.round(x)} ms`;
const row = (cells) => `| ${cells.join(" | ")} |`;
const met = (ok) => (ok ? "yes" : "**no**");

async function main() {
  const o = options(process.argv.slice(2));
  const sizes = transferSizes(o.webDir);
  buildBare(o.webDir);
  const { server, base } = await h.serve(o.webDir, here);
  const { server: plainServer, base: plainBase } = await h.serve(o.webDir, here, { compress: false });
  try {
    const game = [], bare = [];
    for (let i = 0; i < o.loads; ++i) {  // alternated, so a busy moment of the machine hits both alike
      say(`first frame, load ${i + 1} of ${o.loads}`);
      game.push(await firstFrame(base + "index.html"));
      bare.push(await firstFrame(base + "bare/index.html"));
    }
    say("playing title -> level 1 -> win");
    const p = await play(base, o.trace);
    const lighthouse = { plain: [], compressed: [] };
    for (let i = 0; i < o.lighthouse; ++i) {
      say(`Lighthouse, run ${i + 1} of ${o.lighthouse}, the parts as they are and compressed`);
      lighthouse.plain.push(await lighthouseRun(plainBase + "index.html"));
      lighthouse.compressed.push(await lighthouseRun(base + "index.html"));
    }

    const total = sizes.reduce((a, s) => a + s.gzip, 0);
    const gameMs = median(game.map((r) => r.shown)), bareMs = median(bare.map((r) => r.shown));
    const fps = p.frames.frames / p.frames.seconds, rafFps = p.frames.rafs / p.frames.seconds;
    const peak = p.probe.heapPeak;
    const offHost = game.concat(bare, lighthouse.plain, lighthouse.compressed).reduce((a, r) => a + r.offHost, 0) + p.offHost;
    const wireTotal = (r) => r.wire.reduce((a, w) => a + w.bytes, 0);
    const wire = median(game.map(wireTotal));
    const spread = (rs) => `${ms(Math.min(...rs.map((r) => r.shown)))}–${ms(Math.max(...rs.map((r) => r.shown)))}`;

    const out = [];
    out.push(row(["figure", "measured", "target", "met?"]), row(["---", "---", "---", "---"]));
    out.push(row(["transfer size, gzip -9, all parts", MB(total), "<= 4 MB", met(total <= TARGETS.transferBytes)]));
    out.push(row([`bytes sent before the first frame, brotli, as served (median of ${o.loads})`, MB(wire), "<= 2 MB",
                  met(wire <= TARGETS.wireBytes)]));
    out.push(row([`first frame after navigation (median of ${o.loads})`, `${ms(gameMs)} (${spread(game)})`, "<= 1.5 s",
                  met(gameMs <= TARGETS.firstFrameMs)]));
    out.push(row([`bare SDL2 page's first frame (median of ${o.loads})`, `${ms(bareMs)} (${spread(bare)})`, "—", "—"]));
    out.push(row(["first frame, game / bare", `${(gameMs / bareMs).toFixed(1)}x`, "—", "—"]));
    out.push(row([`fps in LEVEL1 after GO, 5 s, SwiftShader (game frames)${o.trace ? ", while tracing" : ""}`, fps.toFixed(1), ">= 58", met(fps >= TARGETS.fps)]));
    out.push(row(["fps, same window, requestAnimationFrame", rafFps.toFixed(1), "—", "—"]));
    out.push(row(["peak wasm memory, title -> level 1 won", `${MiB(peak)} (${MB(peak)})`, "<= 64 MiB", met(peak <= TARGETS.heapBytes)]));
    out.push(row(["\"GPU stall due to ReadPixels\" console lines (play)", `${p.stalls}; page's own readPixels calls: ${p.probe.readPixels}`, "—", "—"]));
    if (o.lighthouse) {
      const lh = (key, show) => ["plain", "compressed"].map((k) => show(median(lighthouse[k].map((r) => r[key])))).join(" / ");
      const best = (key) => median(lighthouse.compressed.map((r) => r[key]));
      const of = `Lighthouse 12 mobile, 844x390, median of ${o.lighthouse}: as they are / compressed`;
      const score = (x) => x.toFixed(2);
      out.push(row([`Performance (${of})`, lh("performance", score), ">= 0.95", met(best("performance") >= TARGETS.performance)]));
      out.push(row(["Accessibility (the same)", lh("accessibility", score), "1.00", met(best("accessibility") >= TARGETS.accessibility)]));
      out.push(row(["Best Practices (the same)", lh("bestPractices", score), "1.00", met(best("bestPractices") >= TARGETS.bestPractices)]));
      out.push(row(["Total Blocking Time (the same)", lh("tbt", ms), "<= 200 ms", met(best("tbt") <= TARGETS.tbtMs)]));
    }
    out.push(row(["requests off 127.0.0.1 (aborted)", String(offHost), "0", met(offHost === 0)]));

    const sent = (name) => game[0].wire.filter((w) => w.name === name).map((w) => `${w.bytes} (${w.encoding})`).join(", ") || "—";
    out.push("", "Parts (bytes; sent: on the wire with headers, before the first frame, first load):", "",
             row(["part", "raw", "gzip -9", "sent"]), row(["---", "---:", "---:", "---:"]));
    for (const s of sizes) out.push(row([s.name, String(s.raw), String(s.gzip), sent(s.name)]));
    for (const w of game[0].wire.filter((w) => !PARTS.includes(w.name))) out.push(row([`${w.name} (fetched too)`, "", "", `${w.bytes} (${w.encoding})`]));
    out.push(row(["total", String(sizes.reduce((a, s) => a + s.raw, 0)), String(total), String(wireTotal(game[0]))]));
    out.push("", "drakefeast.data by folder (bytes; rasters/ holds the title's first frame drawn at build time):", "",
             row(["folder", "files", "raw", "gzip -9", "brotli 11"]), row(["---", "---:", "---:", "---:", "---:"]));
    for (const f of dataFolders(o.webDir)) out.push(row([f.folder, String(f.files), String(f.raw), String(f.gzip), String(f.brotli)]));

    const at = (rs, file) => ms(median(rs.map((r) => r.fetched[file] ?? NaN)));
    out.push("", "Loads (ms after navigation start; medians):", "",
             row(["page", "first frames", ".js fetched", ".wasm fetched", ".data fetched", "first frame"]),
             row(["---", "---", "---:", "---:", "---:", "---:"]));
    out.push(row(["game", game.map((r) => Math.round(r.shown)).join(", "), at(game, "drakefeast.js"), at(game, "drakefeast.wasm"),
                  at(game, "drakefeast.data"), ms(gameMs)]));
    out.push(row(["bare", bare.map((r) => Math.round(r.shown)).join(", "), at(bare, "bare.js"), at(bare, "bare.wasm"), "—", ms(bareMs)]));

    const g = p.frames.gaps;
    out.push("", `Frame intervals over the fps window (requestAnimationFrame, ${g.length} intervals): ` +
             `median ${median(g).toFixed(1)} ms, 95th ${quantile(g, 0.95).toFixed(1)} ms, max ${Math.max(...g).toFixed(1)} ms, ` +
             `${g.filter((x) => x > 20).length} over 20 ms; game frames ${p.frames.frames} in ${p.frames.seconds.toFixed(2)} s.`);
    const heapAt = (t) => { let b = 0; for (const s of p.probe.heap) if (s.t <= t) b = s.bytes; return b; };
    out.push(`Wasm memory: ${Object.entries(p.marks).map(([k, t]) => `${k} ${MiB(heapAt(t))}`).join(", ")}; ` +
             `grew ${p.probe.heap.length - 1} times (${p.probe.heap.map((s) => `${(s.t / 1000).toFixed(1)} s: ${MiB(s.bytes)}`).join(", ")}). ` +
             `JS heap peak ${MB(p.probe.jsHeapPeak)}. Scenes: ${p.scenes.join(" -> ")}.`);
    if (o.trace) out.push(traceSummary(o.trace, p.frames.rafs));
    if (o.lighthouse) {
      const runs = (k) => lighthouse[k].map((r) => `${r.performance.toFixed(2)}/${ms(r.tbt)}/${Math.round(r.benchmarkIndex)}`).join(", ");
      out.push(`Lighthouse runs (Performance/TBT/the machine's benchmark index: lower is a busier machine, and TBT grows with it): ` +
               `as they are ${runs("plain")}; compressed ${runs("compressed")}.`);
      const last = lighthouse.compressed[lighthouse.compressed.length - 1];
      out.push(`Lighthouse's audits short of full marks (compressed, last run): ${last.failing.join(", ") || "none"}.` +
               (last.warnings.length ? ` Its warnings: ${last.warnings.join(" | ")}` : ""));
    }
    const phase = (t) => { let name = "loading"; for (const [k, at] of Object.entries(p.marks)) if (at <= t) name = `after ${k}`; return name; };
    const worst = [...p.probe.long].sort((a, b) => b.gap - a.gap).slice(0, 5);
    out.push(`Frames longer than 50 ms over the play after the first frame: ${p.probe.long.length}` +
             (worst.length ? ` (longest: ${worst.map((l) => `${Math.round(l.gap)} ms at ${(l.t / 1000).toFixed(1)} s, ${phase(l.t)}`).join("; ")})` : "") + ".");
    console.log(out.join("\n"));
  } finally {
    server.close();
    plainServer.close();
  }
}

main().then(() => process.exit(0), (e) => {
  console.error(`measure: could not measure: ${e.stack || e}`);
  process.exit(1);
});
