// The whole screen on the phones of today's shapes (19.5:9 and 16:9, landscape, touch): the title,
// the level map (on the second phone, whose game has begun) and a level are drawn out to the screen's edges, no black bars at the sides, and
// a widget kept to the screen's corner answers a finger where it is drawn.
// Usage: node screen.mjs WEB_DIR SCRIPT_DIR
import assert from "node:assert/strict";
import * as h from "./harness.mjs";

const [webDir, scriptDir] = process.argv.slice(2).map((p) => new URL(p, `file://${process.cwd()}/`).pathname.replace(/\/$/, ""));
const { server, base } = await h.serve(webDir, scriptDir);
const profile = await h.newProfile();

const PHONES = [h.PHONE, { ...h.PHONE, width: 667, height: 375 }];

// The page's picture, read back pixel by pixel in a page of its own: how many of the outermost
// columns at each side (every fourth row) are nearly black.
async function blackAtTheSides(browser, page) {
  const png = await page.screenshot({ encoding: "base64" });
  const reader = await browser.newPage();
  const count = await reader.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    const { data: px } = g.getImageData(0, 0, c.width, c.height);
    let black = 0, samples = 0;
    for (const x of [0, 1, 2, c.width - 3, c.width - 2, c.width - 1])
      for (let y = 0; y < c.height; y += 4) {
        const i = (y * c.width + x) * 4;
        ++samples;
        if (px[i] + px[i + 1] + px[i + 2] < 40) ++black;
      }
    return { black, samples, width: c.width };
  }, png);
  await reader.close();
  return count;
}

try {
  const browser = await h.launch(profile);
  for (const phone of PHONES) {
    const name = `${phone.width}x${phone.height}`;
    const page = await h.phonePage(browser, phone);
    await h.openGame(page, base + "index.html");
    // Play answers once the loading bar has filled.
    let d = await h.waitFor(page, (d) => d.scene === "Title" && d.objects.some((o) => o.name === "Play" && o.active) && d.time > 6.5,
                            "the title's Play");
    let sides = await blackAtTheSides(browser, page);
    assert.equal(sides.black, 0, `${name} title: ${sides.black} of ${sides.samples} samples black at the sides`);

    // The effects switch keeps to the top right corner of the screen: a finger there turns it.
    const margin = h.screenMargin(phone.width, phone.height);
    const [fx, fy] = h.objectNamed(d, "FxSwitch");
    const effectsOn = (d) => d.store.SOM_EFEITOS !== 0;
    const before = effectsOn(d);
    await h.tap(page, [fx + margin, fy]);
    d = await h.waitFor(page, (d) => effectsOn(d) !== before, `${name}: the effects switch turned`, 5);
    await h.tap(page, [fx + margin, fy]);
    d = await h.waitFor(page, (d) => effectsOn(d) === before, `${name}: the effects switch turned back`, 5);

    // The first game goes straight to level 1, a later one by the level map.
    await h.tap(page, h.objectNamed(d, "Play"));
    d = await h.waitFor(page, (d) => d.scene === "Menu_Fases" || d.tags.BTN_ENTENDI?.active, `${name}: the map or level 1`);
    if (d.scene === "Menu_Fases") {
      await new Promise((ok) => setTimeout(ok, 500));
      sides = await blackAtTheSides(browser, page);
      assert.equal(sides.black, 0, `${name} map: ${sides.black} of ${sides.samples} samples black at the sides`);
      await h.tap(page, h.objectNamed(d, "Continue"));
    }
    d = await h.waitFor(page, (d) => d.scene === "LEVEL1" && d.tags.BTN_ENTENDI?.active, `${name}: level 1's challenge panel`);
    await new Promise((ok) => setTimeout(ok, 500));
    sides = await blackAtTheSides(browser, page);
    assert.equal(sides.black, 0, `${name} level 1: ${sides.black} of ${sides.samples} samples black at the sides`);
    assert.deepEqual(page.log.errors, [], `${name}: console errors`);
    assert.deepEqual(page.log.offHost, [], `${name}: requests off 127.0.0.1`);
    await page.close();
  }
  await browser.close();
  console.log("browser screen: passed");
} finally {
  server.close();
  await h.dropProfile(profile);
}
