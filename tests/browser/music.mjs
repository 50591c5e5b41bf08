// The music is not in the page's first download: each track lies beside the page and is fetched
// when the game first asks for it, after the first frame (the title's, then a world's as its
// level starts), and plays once it has come. A track that cannot be fetched leaves the music
// silent with one warning, the game going on, and is fetched when asked for again (the music
// switch). Usage: node music.mjs WEB_DIR SCRIPT_DIR
import assert from "node:assert/strict";
import { cp, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import * as h from "./harness.mjs";

const [webDir, scriptDir] = process.argv.slice(2).map((p) => new URL(p, `file://${process.cwd()}/`).pathname.replace(/\/$/, ""));
const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));

// When the loading cover goes (the first frame is shown), in the page's clock.
function firstFrameProbe() {
  window.__shown = null;
  new MutationObserver(() => {
    const cover = document.getElementById("loading");
    if (window.__shown === null && cover && cover.style.display === "none") window.__shown = performance.now();
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ["style"] });
}

// The tracks the page has fetched, by file name, with when each was asked for.
const fetchedTracks = (page) => page.evaluate(() => performance.getEntriesByType("resource")
  .filter((e) => new URL(e.name).pathname.startsWith("/assets/sound/music/"))
  .map((e) => ({ name: e.name.split("/").pop(), start: e.startTime })));

// Dumps until `test` holds, keeping every play they report (each dump takes the plays since the last).
function listener(page) {
  const heard = [];
  const music = () => heard.filter((p) => p.source === "Music").map((p) => p.clip);
  const until = (test, what, seconds = 30) => h.waitFor(page, (d) => { heard.push(...d.audio); return test(d); }, what, seconds);
  return { music, until };
}

async function openPage(browser, url) {
  const page = await h.phonePage(browser);
  await page.evaluateOnNewDocument(firstFrameProbe);
  await h.openGame(page, url);
  return page;
}

function clean(page, what, allowed = () => false) {
  assert.deepEqual(page.log.offHost, [], `${what}: requests off 127.0.0.1`);
  assert.deepEqual(page.log.errors.filter((e) => !allowed(e)), [], `${what}: console errors`);
}

// 1. Fetched world by world: the title's track only after the first frame, level 1's (the
// meadow's) only as level 1 starts, never another world's; each plays once it has come.
async function worldByWorld(browser, base) {
  const page = await openPage(browser, base + "index.html");
  const { music, until } = listener(page);
  await until(() => music().length === 1, "the title's track playing");
  const title = music()[0];
  let fetched = await fetchedTracks(page);
  assert.deepEqual(fetched.map((f) => f.name), [`${title}.ogg`], "the title fetches its own track and no other");
  const shown = await page.evaluate(() => window.__shown);
  assert.ok(fetched[0].start >= shown, `the title's track asked for at ${fetched[0].start} ms, before the first frame at ${shown} ms`);

  const d = await until((d) => d.scene === "Title" && d.objects.some((o) => o.name === "Play" && o.active) && d.time > 6.5,
                        "the title's Play");
  await h.tap(page, h.objectNamed(d, "Play"));
  await until((d) => d.scene === "LEVEL1", "level 1");
  if (title === "meadow") {
    await until((d) => d.scene === "LEVEL1" && d.frame > 0 && d.time > 1, "level 1 under way");
    assert.deepEqual(music(), ["meadow"], "the meadow's track goes on into its world");
  } else {
    await until(() => music().length === 2, "level 1's track playing");
    assert.deepEqual(music(), [title, "meadow"]);
  }
  fetched = (await fetchedTracks(page)).map((f) => f.name).sort();
  assert.deepEqual(fetched, [...new Set([`${title}.ogg`, "meadow.ogg"])].sort(), "only the tracks asked for are fetched");
  clean(page, "world by world");
  await page.close();
}

// Turns the title's music switch (anchored to the screen's right side) and waits till it is `on`.
async function musicSwitch(page, until, on) {
  const d = await until((d) => d.scene === "Title" && d.objects.some((o) => o.name === "MusicSwitch" && o.active) &&
                               d.objects.some((o) => o.name === "Play" && o.active) && d.time > 6.5, "the title");
  const [x, y] = h.objectNamed(d, "MusicSwitch");
  await h.tap(page, [x + h.screenMargin(h.PHONE.width, h.PHONE.height), y]);
  await until((d) => d.fields.AudioManager_Script.isMusicOn === on, `the music switched ${on ? "on" : "off"}`, 5);
}

// 2. Offline for the music: the page's folder without its tracks (each asked for answers 404),
// then with them.
async function offline(browser) {
  // A copy of the page's folder (a server may refuse links leading out of its folder), its build
  // files left out.
  const dir = await mkdtemp(path.join(tmpdir(), "drakefeast-music-"));
  const tracks = path.join(webDir, "assets/sound/music");
  const build = new Set(["CMakeFiles", "host-headers", "app"].map((name) => path.join(webDir, name)));
  await cp(webDir, dir, { recursive: true, filter: (from) => from !== tracks && !build.has(from) });
  const { server, base } = await h.serve(dir, scriptDir);
  try {
    const page = await openPage(browser, base + "index.html");
    const { music, until } = listener(page);
    const warned = () => page.log.lines.filter((l) => /audio clip .*music.*cannot fetch it/.test(l));
    await until(() => warned().length > 0, "a warning that the title's track cannot be fetched");
    const track = /music\/(\w+)\.ogg/.exec(warned()[0])[1];
    const frame = (await h.dump(page)).frame;
    await pause(1500);
    await until((d) => d.frame > frame + 10, "the game going on without its music");
    assert.equal(warned().length, 1, `one warning: ${warned().join(" | ")}`);
    assert.match(warned()[0], /HTTP 404/);
    assert.deepEqual(music(), [], "nothing plays without the track");
    clean(page, "offline", (e) => /Failed to load resource.*404/.test(e));

    // Back online: the switch off and on asks for the track again, and it plays.
    await cp(tracks, path.join(dir, "assets/sound/music"), { recursive: true });
    for (const on of [false, true]) await musicSwitch(page, until, on);
    await until(() => music().length === 1, "the track fetched again and playing");
    assert.deepEqual(music(), [track]);
    assert.equal(warned().length, 1);
    await page.close();
  } finally {
    server.close();
    await rm(dir, { recursive: true, force: true });
  }
}

const { server, base } = await h.serve(webDir, scriptDir);
const profile = await h.newProfile();
try {
  const browser = await h.launch(profile);
  await worldByWorld(browser, base);
  await offline(browser);
  await browser.close();
  console.log("browser music: passed");
} finally {
  server.close();
  await h.dropProfile(profile);
}
