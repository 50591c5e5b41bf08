// What a phone downloads before the game's first frame, as the page's server sends it (the build's
// brotli parts): the bytes on the wire, headers and all, stay within BUDGET, and every part the
// build compressed comes compressed.
// Usage: node download.mjs WEB_DIR SCRIPT_DIR
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import path from "node:path";
import * as h from "./harness.mjs";

const BUDGET = 2_000_000;

const [webDir, scriptDir] = process.argv.slice(2).map((p) => new URL(p, `file://${process.cwd()}/`).pathname.replace(/\/$/, ""));
const { server, base } = await h.serve(webDir, scriptDir);
const profile = await h.newProfile();
try {
  const browser = await h.launch(profile);
  const page = await h.phonePage(browser);
  // The first frame: the moment the page hides its loading cover.
  await page.evaluateOnNewDocument(() => {
    new MutationObserver(() => {
      const cover = document.getElementById("loading");
      if (window.__shown === undefined && cover?.style.display === "none") window.__shown = performance.now();
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ["style"] });
  });
  const wire = await h.watchWire(page);
  await h.openGame(page, base + "index.html");
  const parts = await h.wireBefore(page, wire, await page.evaluate(() => window.__shown));
  assert.deepEqual(page.log.offHost, [], "requests off 127.0.0.1");
  assert.deepEqual(page.log.errors, [], "console errors");

  const list = parts.map((p) => `${p.name} ${p.bytes} (${p.encoding})`).join(", ");
  const plain = parts.filter((p) => p.encoding !== "br" && existsSync(path.join(webDir, p.name + ".br")));
  assert.deepEqual(plain.map((p) => p.name), [], `parts the build compressed came as they are: ${list}`);
  const total = parts.reduce((sum, p) => sum + p.bytes, 0);
  assert.ok(total <= BUDGET, `${total} bytes downloaded before the first frame, over the budget of ${BUDGET}: ${list}`);
  console.log(`download: ${total} bytes before the first frame (budget ${BUDGET}): ${list}`);
  await browser.close();
} finally {
  server.close();
  await h.dropProfile(profile);
}
