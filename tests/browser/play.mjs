// The web build on a phone: from the title, Play, GO and touch throws as the tutorial shows till
// level 1 is won; the unlocked LEVEL2 survives the browser being killed and opened again on the
// same profile; sound runs after the first touch; a catch and the win buzz the phone; no console
// errors; no request leaves 127.0.0.1.
// Then: a portrait phone is asked to turn, a hidden tab stops game time, and quitting starts the
// game again at the title. Last, level 1 is won with the mouse on a desktop-sized page.
// Usage: node play.mjs WEB_DIR SCRIPT_DIR; with DRAKEFEAST_SCREENSHOTS=DIR the first aim is kept
// as DIR/phone.png (`make screenshots`).
import assert from "node:assert/strict";
import * as h from "./harness.mjs";

const [webDir, scriptDir] = process.argv.slice(2).map((p) => new URL(p, `file://${process.cwd()}/`).pathname.replace(/\/$/, ""));
const { server, base } = await h.serve(webDir, scriptDir);
const profile = await h.newProfile();
const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));

try {
  let browser = await h.launch(profile);
  let page = await h.phonePage(browser);
  // The phone's vibrator, as the page sees it: each buzz the game asks for is noted.
  await page.evaluateOnNewDocument(() => {
    window.drakefeastBuzzes = [];
    navigator.vibrate = (ms) => { window.drakefeastBuzzes.push(ms); return true; };
  });
  await h.openGame(page, base + "index.html");
  const won = await h.winLevel1(page, h.touch, process.env.DRAKEFEAST_SCREENSHOTS);
  assert.equal(won.store.LEVEL2, 1);
  const buzzes = await page.evaluate(() => window.drakefeastBuzzes);
  assert.ok(buzzes.length >= 2 && Math.max(...buzzes) > Math.min(...buzzes),
            `a catch and the win buzz the phone, the win longer: ${JSON.stringify(buzzes)}`);
  await h.waitFor(page, (d) => d.tags.TXT_WL?.text === "YOU WIN - GO NEXT", "the end panel");
  h.clean(page, "level 1");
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
  h.clean(page, "after the restart");
  await browser.close();

  // On a desktop, with the mouse, on a fresh profile.
  const desktop = await h.newProfile();
  try {
    browser = await h.launch(desktop);
    page = await h.phonePage(browser, h.DESKTOP);
    await h.openGame(page, base + "index.html");
    assert.equal((await h.winLevel1(page, h.mouse)).store.LEVEL2, 1, "level 1 won with the mouse");
    h.clean(page, "the desktop");
    await browser.close();
  } finally {
    await h.dropProfile(desktop);
  }
  console.log("browser play: passed");
} finally {
  server.close();
  await h.dropProfile(profile);
}
