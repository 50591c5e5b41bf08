// The web build on a phone: from the title, Play, GO and touch throws as the tutorial shows till
// level 1 is won; the unlocked LEVEL2 survives the browser being killed and opened again on the
// same profile; sound runs after the first touch; a catch and the win buzz the phone; no console
// errors; no request leaves 127.0.0.1.
// Then: a portrait phone is asked to turn, a hidden tab stops game time, and quitting starts the
// game again at the title. Last, level 1 is won with the mouse on a desktop-sized page.
// Usage: node play.mjs WEB_DIR SCRIPT_DIR; with DRAKEFEAST_SCREENSHOTS=DIR the first aim is kept
// as DIR/phone.png (`make screenshots`).
import assert from "node:assert/strict";
import path from "node:path";
import * as h from "./harness.mjs";

const [webDir, scriptDir] = process.argv.slice(2).map((p) => new URL(p, `file://${process.cwd()}/`).pathname.replace(/\/$/, ""));
const { server, base } = await h.serve(webDir, scriptDir);
const profile = await h.newProfile();
const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));

// The tutorial hand's gesture on level 1 (canvas pixels): pressed on the food (the level's first
// food lies there; later ones anywhere in its spawn area), drawn back, let go.
const HAND_FROM = [265.6, 316.8], HAND_TO = [147.6, 203.8], HAND_SECONDS = 0.8;
const PIXELS_PER_UNIT = 72;  // the level camera's: 1280 canvas pixels show 17.8 world units

// Where the camera shows a world point, in canvas pixels.
function onCanvas(d, [x, y]) {
  const [cx, cy] = d.tags.MainCamera.position;
  return [640 + (x - cx) * PIXELS_PER_UNIT, 360 + (y - cy) * PIXELS_PER_UNIT];
}

function clean(page, what) {
  assert.deepEqual(page.log.offHost, [], `${what}: requests off 127.0.0.1`);
  assert.deepEqual(page.log.errors, [], `${what}: console errors`);
}

async function winLevel1(page, input = h.touch) {
  let d = await h.waitFor(page, (d) => d.scene === "Title" && d.objects.some((o) => o.name === "Play" && o.active) &&
                                      d.time > 6.5, "the title's Play");
  await input.tap(page, h.objectNamed(d, "Play"));
  d = await h.waitFor(page, (d) => d.scene === "LEVEL1" && d.tags.BTN_ENTENDI?.active, "level 1's challenge panel");
  const audio = await page.evaluate(() => window.Module.SDL2?.audioContext?.state);
  assert.equal(audio, "running", "the audio context runs after the first touch");
  await input.tap(page, d.tags.BTN_ENTENDI.position);
  for (let attempt = 0; attempt < 40; ++attempt) {
    d = await h.waitFor(page, (d) => d.store.LEVEL2 === 1 || d.tags.TELA_WL?.active ||
                                     (d.fields.GameManager_Script.jogoExecutando && d.tags.FOOD?.active &&
                                      d.fields.Shoot_Script?.tiro === false), "a food to throw", 30);
    if (d.store.LEVEL2 === 1) return d;
    if (d.tags.TELA_WL?.active) {  // a miss: play the level again
      await input.tap(page, d.tags.BTN_NOVAMENTE.position);
      d = await h.waitFor(page, (d) => d.tags.BTN_ENTENDI?.active, "the challenge panel again");
      await input.tap(page, d.tags.BTN_ENTENDI.position);
      continue;
    }
    const shots = attempt === 0 && input === h.touch && process.env.DRAKEFEAST_SCREENSHOTS;
    const from = onCanvas(d, d.tags.FOOD.position);
    const to = [from[0] + HAND_TO[0] - HAND_FROM[0], from[1] + HAND_TO[1] - HAND_FROM[1]];
    await input.swipe(page, from, to, HAND_SECONDS, async () => {
      if (shots) await page.screenshot({ path: path.join(shots, "phone.png") });
    });
    await pause(1500);
  }
  throw new Error("level 1 was not won in 40 throws");
}

try {
  let browser = await h.launch(profile);
  let page = await h.phonePage(browser);
  // The phone's vibrator, as the page sees it: each buzz the game asks for is noted.
  await page.evaluateOnNewDocument(() => {
    window.drakefeastBuzzes = [];
    navigator.vibrate = (ms) => { window.drakefeastBuzzes.push(ms); return true; };
  });
  await h.openGame(page, base + "index.html");
  const won = await winLevel1(page);
  assert.equal(won.store.LEVEL2, 1);
  const buzzes = await page.evaluate(() => window.drakefeastBuzzes);
  assert.ok(buzzes.length >= 2 && Math.max(...buzzes) > Math.min(...buzzes),
            `a catch and the win buzz the phone, the win longer: ${JSON.stringify(buzzes)}`);
  await h.waitFor(page, (d) => d.tags.TXT_WL?.text === "YOU WIN - GO NEXT", "the end panel");
  clean(page, "level 1");
  await pause(1000);  // the save reaches IndexedDB promptly; then the browser dies without unloading
  browser.process().kill("SIGKILL");
  await new Promise((ok) => browser.process().once("exit", ok));

  browser = await h.launch(profile);
  page = await h.phonePage(browser);
  await h.openGame(page, base + "index.html");
  assert.equal((await h.dump(page)).store.LEVEL2, 1, "LEVEL2 kept after the browser was killed");

  // Turned to portrait, the page asks to turn the phone back.
  const hint = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
  assert.equal(await hint(), "none");
  await page.setViewport({ ...h.PHONE, width: 390, height: 844, isLandscape: false });
  assert.notEqual(await hint(), "none", "portrait shows the turn-your-phone hint");
  await page.setViewport(h.PHONE);
  assert.equal(await hint(), "none");

  // A tab in the background stops game time; it goes on when the tab is back.
  const before = await h.dump(page);
  const other = await browser.newPage();
  await other.bringToFront();
  await pause(300);
  assert.equal(await page.evaluate(() => document.visibilityState), "hidden");
  const hidden = await h.dump(page);
  await pause(1500);
  const later = await h.dump(page);
  assert.ok(later.time - hidden.time < 0.05, `game time ran ${later.time - hidden.time} s in a hidden tab`);
  await page.bringToFront();
  await pause(800);
  assert.ok((await h.dump(page)).time > later.time + 0.2, "game time goes on once the tab is back");
  assert.ok(hidden.time >= before.time);
  // Where the desktop game quits, the page starts the game again at the title, its save kept.
  await h.waitFor(page, (d) => d.scene === "Title" && d.time > 1, "the title");
  await page.keyboard.press("Escape");
  await pause(300);
  const reloaded = page.waitForNavigation();
  await page.keyboard.press("Enter");
  await reloaded;
  await h.openGame(page, page.url());
  const again = await h.dump(page);
  assert.equal(again.scene, "Title");
  assert.equal(again.store.LEVEL2, 1, "the save is kept when the game starts again");
  clean(page, "after the restart");
  await browser.close();

  // On a desktop, with the mouse, on a fresh profile.
  const desktop = await h.newProfile();
  try {
    browser = await h.launch(desktop);
    page = await h.phonePage(browser, h.DESKTOP);
    await h.openGame(page, base + "index.html");
    assert.equal((await winLevel1(page, h.mouse)).store.LEVEL2, 1, "level 1 won with the mouse");
    clean(page, "the desktop");
    await browser.close();
  } finally {
    await h.dropProfile(desktop);
  }
  console.log("browser play: passed");
} finally {
  server.close();
  await h.dropProfile(profile);
}
