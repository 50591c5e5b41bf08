// `?script=NAME` runs a test script in the page as --script does: the same result and the same
// words on the console. Usage: node scripts.mjs WEB_DIR SCRIPT_DIR
import assert from "node:assert/strict";
import * as h from "./harness.mjs";

const [webDir, scriptDir] = process.argv.slice(2).map((p) => new URL(p, `file://${process.cwd()}/`).pathname.replace(/\/$/, ""));
const { server, base } = await h.serve(webDir, scriptDir);
const profile = await h.newProfile();

const cases = [
  { script: "level1-win.script", exit: 0 },
  { script: "failing-expect.script", exit: 1, says: "failing-expect.script:4: expect /frame: expected 11, got 10" },
  { script: "bad-line.script", exit: 2, says: "bad-line.script:5: unknown command \"teleport\"" },
];
try {
  const browser = await h.launch(profile);
  for (const c of cases) {
    const page = await h.phonePage(browser);
    await page.goto(`${base}index.html?script=${c.script}`);
    await page.waitForFunction(() => document.getElementById("loading").textContent.includes("exit"), { timeout: 60000 });
    assert.ok(page.log.lines.includes(`drakefeast: exit ${c.exit}`), `${c.script}: ${page.log.lines.join("\n")}`);
    if (c.says) assert.ok(page.log.lines.some((l) => l.includes(c.says)), `${c.script} says: ${c.says}`);
    assert.deepEqual(page.log.errors, [], `${c.script}: console errors`);
    assert.deepEqual(page.log.offHost, [], `${c.script}: requests off 127.0.0.1`);
    await page.close();
  }
  await browser.close();
  console.log("browser scripts: passed");
} finally {
  server.close();
  await h.dropProfile(profile);
}
