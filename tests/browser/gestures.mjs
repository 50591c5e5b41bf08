// The page's gestures on a phone: a drag that aims throws wherever the finger lifts (over the food
// selector's column, Pause, Shop, or beside them) or the browser cancels the touch; held upright
// mid-level, the game stands still and the level waits under its pause panel when the phone turns
// back; two fingers pinched apart zoom the page neither on the game nor on the notice over it;
// the back gesture goes one screen up (the map to the title). On a desktop-sized page the
// same with the mouse, and a mouse let go outside the page throws too.
// Usage: node gestures.mjs WEB_DIR SCRIPT_DIR
import assert from "node:assert/strict";
import * as h from "./harness.mjs";

const [webDir, scriptDir] = process.argv.slice(2).map((p) => new URL(p, `file://${process.cwd()}/`).pathname.replace(/\/$/, ""));
const { server, base } = await h.serve(webDir, scriptDir);
const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));

const PRESS = [500, 300];  // the middle of level 1: nothing under it stops an aim
// Canvas points where the finger lifts: the food selector's column, Pause, Shop, then beside them.
const LIFTS = [[25, 222], [60, 210], [100, 222], [60, 135], [60, 60], [1049, 52], [1190, 50], [120, 120], [200, 100]];

function clean(page, what) {
  assert.deepEqual(page.log.offHost, [], `${what}: requests off 127.0.0.1`);
  assert.deepEqual(page.log.errors, [], `${what}: console errors`);
}

async function tapWhenShown(page, tag, input) {
  const d = await h.waitFor(page, (d) => d.tags[tag]?.active, tag);
  await input.tap(page, d.tags[tag].position);
}

// Level 1 from the title, in play.
async function startLevel1(page, input) {
  const d = await h.waitFor(page, (d) => d.scene === "Title" && d.objects.some((o) => o.name === "Play" && o.active) &&
                                        d.time > 6.5, "the title's Play");
  await input.tap(page, h.objectNamed(d, "Play"));
  await tapWhenShown(page, "BTN_ENTENDI", input);
}

// A food resting in play; an end panel on the way is played again.
async function restingFood(page, input) {
  for (;;) {
    const d = await h.waitFor(page, (d) => d.tags.TELA_WL?.active ||
                                          (d.fields.GameManager_Script?.jogoExecutando && d.tags.FOOD?.active &&
                                           d.fields.Shoot_Script?.tiro === false), "a food to throw", 30);
    if (!d.tags.TELA_WL?.active) return d;
    await input.tap(page, d.tags.BTN_NOVAMENTE.position);
    await tapWhenShown(page, "BTN_ENTENDI", input);
  }
}

// Pulled from PRESS and let go at `lift` (canvas pixels; a page point with `pagePoint`): thrown.
async function throwTo(page, input, lift, what) {
  await restingFood(page, input);
  await input.swipe(page, PRESS, lift, 0.3);
  await h.waitFor(page, (d) => d.fields.Shoot_Script?.tiro === true && !d.fields.Shoot_Script.mirando,
                  `the throw let go ${what}`, 3);
}

// Two fingers drawn apart around the middle of the page: the page must stay at its own scale.
async function pinch(page, what) {
  const cdp = await page.createCDPSession();
  const { w, h: height } = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  const fingers = (d) => [{ x: w / 2 - d, y: height / 2, id: 0 }, { x: w / 2 + d, y: height / 2, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(30) });
  for (let i = 1; i <= 12; ++i) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(30 + 12 * i) });
    await pause(20);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
  await pause(300);
  assert.equal(await page.evaluate(() => visualViewport.scale), 1, `a pinch ${what} zoomed the page`);
}

async function phone(profile) {
  const browser = await h.launch(profile);
  const page = await h.phonePage(browser);
  await h.openGame(page, base + "index.html");
  await startLevel1(page, h.touch);
  for (const lift of LIFTS) await throwTo(page, h.touch, lift, `at ${lift}`);
  await restingFood(page, h.touch);
  await pinch(page, "on the game");

  // A touch the browser cancels (the system took the gesture) ends the aim as a lift does.
  await restingFood(page, h.touch);
  const touches = await page.target().createCDPSession();
  const touch = (type, p) => touches.send("Input.dispatchTouchEvent", { type, touchPoints: p ? [p] : [] });
  const from = await h.pagePoint(page, PRESS), to = await h.pagePoint(page, [60, 60]);
  await touch("touchStart", from);
  for (let i = 1; i <= 10; ++i) {
    await touch("touchMove", { x: from.x + (to.x - from.x) * i / 10, y: from.y + (to.y - from.y) * i / 10 });
    await pause(30);
  }
  await h.waitFor(page, (d) => d.fields.Shoot_Script?.mirando, "the aim before the cancel", 3);
  await touch("touchCancel");
  await h.waitFor(page, (d) => d.fields.Shoot_Script?.tiro === true && !d.fields.Shoot_Script.mirando,
                  "the throw at the cancelled touch", 3);
  await touches.detach();
  // SDL's touch handler asks the browser to keep the cancel too, which it cannot: its word on it.
  page.log.errors = page.log.errors.filter((e) => !e.startsWith("Ignored attempt to cancel a touchcancel event"));

  // Upright mid-level: nothing moves behind the notice; turned back, the pause panel waits.
  await restingFood(page, h.touch);
  await page.setViewport({ ...h.PHONE, width: 390, height: 844, isLandscape: false });
  await pause(300);
  const upright = await h.dump(page);
  await pinch(page, "on the notice to turn the phone");
  await pause(1200);
  const later = await h.dump(page);
  assert.ok(later.time - upright.time < 0.05, `game time ran ${later.time - upright.time} s behind the notice`);
  assert.equal(later.fields.Shoot_Script.tempoJogar, upright.fields.Shoot_Script.tempoJogar, "the throw timer stands");
  await page.setViewport(h.PHONE);
  const d = await h.waitFor(page, (d) => d.gamePaused && d.tags.TELA_PAUSA?.active,
                            "the pause panel after turning back", 5);
  await pause(500);
  assert.equal((await h.dump(page)).time, d.time, "game time stands under the pause panel");

  // The back gesture: the level's pause panel's Map, then back from the map goes up to the title.
  await tapWhenShown(page, "BTN_PAUSA_MAPA", h.touch);
  await h.waitFor(page, (d) => d.scene === "Menu_Fases", "the map");
  await page.evaluate(() => history.back());
  await h.waitFor(page, (d) => d.scene === "Title", "the title after the back gesture on the map", 5);
  clean(page, "the phone");
  await browser.close();
}

// A mouse on a desktop-sized page, on a fresh profile, let go outside the page.
async function desktop(profile) {
  const browser = await h.launch(profile);
  const page = await h.phonePage(browser, h.DESKTOP);
  await h.openGame(page, base + "index.html");
  await startLevel1(page, h.mouse);
  for (const lift of LIFTS) await throwTo(page, h.mouse, lift, `at ${lift} with the mouse`);
  const outside = async (lift) => {
    await restingFood(page, h.mouse);
    const from = await h.pagePoint(page, PRESS);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= 10; ++i) {
      await page.mouse.move(from.x + (lift.x - from.x) * i / 10, from.y + (lift.y - from.y) * i / 10);
      await pause(30);
    }
    await page.mouse.up();
    await h.waitFor(page, (d) => d.fields.Shoot_Script?.tiro === true,
                    `the throw let go at ${lift.x},${lift.y} outside the page`, 3);
  };
  await outside({ x: -30, y: 700 });
  await outside({ x: 300, y: h.DESKTOP.height + 30 });
  clean(page, "the desktop");
  await browser.close();
}

const profiles = [await h.newProfile(), await h.newProfile()];
try {
  await phone(profiles[0]);
  await desktop(profiles[1]);
  console.log("browser gestures: passed");
} finally {
  server.close();
  for (const p of profiles) await h.dropProfile(p);
}
