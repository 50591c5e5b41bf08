// The save in a browser, through what a player meets: the effects switch on the title (a write
// to the save) and the page opened again. A write followed at once by a reload, or by a freeze
// and the browser killed, is kept; a second tab plays on a save the first one holds and never
// writes over it; a refused quota, a damaged record, storage cleared under the page and no
// IndexedDB at all each end with the save kept or the player told on screen.
// Usage: node saves.mjs WEB_DIR SCRIPT_DIR [WORDS]: WORDS picks the cases whose names hold them.
import assert from "node:assert/strict";
import * as h from "./harness.mjs";

const only = process.argv[4];
const [webDir, scriptDir] = process.argv.slice(2, 4).map((p) => new URL(p, `file://${process.cwd()}/`).pathname.replace(/\/$/, ""));
const { server, base } = await h.serve(webDir, scriptDir);
const origin = new URL(base).origin;
const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));

const IN_USE = "Your progress can't be saved: another Drakefeast is using the save.";
const FULL = "Your progress can't be saved: the disk is full.";
const DAMAGED = "Your save was damaged, so a new one was started.";
const UNSAVED = "Your progress can't be saved.";

const effects = (d) => (d.store.SOM_EFEITOS === undefined ? 1 : d.store.SOM_EFEITOS);

function clean(page, what) {
  assert.deepEqual(page.log.offHost, [], `${what}: requests off 127.0.0.1`);
  assert.deepEqual(page.log.errors, [], `${what}: console errors`);
}

async function title(page) {
  return h.waitFor(page, (d) => d.scene === "Title" && d.objects.some((o) => o.name === "FxSwitch" && o.active) &&
                                d.objects.some((o) => o.name === "Play" && o.active) && d.time > 6.5, "the title");
}

// Taps the effects switch and returns, as soon as the dump shows it, what it is now.
async function toggle(page) {
  await page.bringToFront();
  const d = await title(page);
  const margin = h.screenMargin(h.PHONE.width, h.PHONE.height);
  const [x, y] = h.objectNamed(d, "FxSwitch");
  const want = 1 - effects(d);
  await h.tap(page, [x + margin, y]);
  const end = Date.now() + 5000;
  while (effects(await h.dump(page)) !== want) {
    if (Date.now() > end) throw new Error("the effects switch did not turn");
    await pause(5);
  }
  return want;
}

async function open(browser) {
  const page = await h.phonePage(browser);
  await h.openGame(page, base + "index.html");
  return page;
}

// The browser killed as a phone kills it (no unload), opened again on the same profile.
async function killed(browser, profile) {
  browser.process().kill("SIGKILL");
  await new Promise((ok) => browser.process().once("exit", ok));
  return h.launch(profile);
}

async function withProfile(what, test) {
  if (only && !what.includes(only)) return;
  const profile = await h.newProfile();
  let browser = await h.launch(profile);
  try {
    await test(profile, browser, (b) => { browser = b; });
    console.log(`browser saves: ${what}: passed`);
  } finally {
    await browser.close().catch(() => {});
    await h.dropProfile(profile);
  }
}

// The keys of the page's storage and the save's record there, as the page reads them.
const records = (page) => page.evaluate(() => new Promise((ok, fail) => {
  const request = indexedDB.open("drakefeast");
  request.onerror = () => fail(request.error);
  request.onsuccess = () => {
    try {
      const keys = request.result.transaction("saves").objectStore("saves").getAllKeys();
      keys.onsuccess = () => { request.result.close(); ok(keys.result); };
    } catch (e) {
      fail(e);
    }
  };
}));

// A write of the test's own, in a database of its own: "done", or the error's name.
const probe = () => new Promise((ok) => {
  const request = indexedDB.open("probe");
  request.onupgradeneeded = () => request.result.createObjectStore("probe");
  request.onerror = () => ok(request.error.name);
  request.onsuccess = () => {
    const tx = request.result.transaction("probe", "readwrite");
    tx.objectStore("probe").put(new Uint8Array(4096), "probe");
    tx.oncomplete = () => { request.result.close(); ok("done"); };
    tx.onabort = () => { request.result.close(); ok(tx.error ? tx.error.name : "aborted"); };
  };
});

function spoil(page, how) {
  return page.evaluate((how) => new Promise((ok, fail) => {
    const request = indexedDB.open("drakefeast");
    request.onerror = () => fail(request.error);
    request.onsuccess = () => {
      try {
        const tx = request.result.transaction("saves", "readwrite");
        tx.objectStore("saves").put(how === "bytes" ? new Uint8Array(3000).fill(7) : { contents: null }, "save.db");
        tx.oncomplete = () => { request.result.close(); ok(); };
        tx.onabort = () => fail(tx.error);
      } catch (e) {
        fail(e);
      }
    };
  }), how);
}

try {
  await withProfile("a write then a reload 50 ms later is kept", async (profile, browser) => {
    const page = await open(browser);
    let kept = 0;
    const trials = 20;
    for (let i = 0; i < trials; ++i) {
      const now = await toggle(page);
      await pause(50);
      await page.reload();
      await page.waitForFunction(() => document.getElementById("loading").style.display === "none", { timeout: 60000 });
      const d = await h.dump(page);
      if (effects(d) === now) ++kept;
      assert.deepEqual(d.notices, [], "the reloaded page holds the save");
    }
    assert.ok(kept >= 19, `${kept} of ${trials} writes survived a reload 50 ms after them`);
    console.log(`browser saves: ${kept} of ${trials} writes kept through a reload 50 ms after them`);
    clean(page, "reloads");
  });

  await withProfile("a write then a freeze and the browser killed is kept", async (profile, browser, set) => {
    for (let i = 0; i < 3; ++i) {
      const page = await open(browser);
      const now = await toggle(page);
      const cdp = await page.createCDPSession();
      await cdp.send("Page.setWebLifecycleState", { state: "frozen" });
      browser = await killed(browser, profile);
      set(browser);
      const again = await open(browser);
      assert.equal(effects(await h.dump(again)), now, `trial ${i}: the write before the freeze`);
      await again.close();
    }
  });

  await withProfile("a second tab plays and never writes", async (profile, browser, set) => {
    const first = await open(browser);
    const second = await open(browser);
    assert.ok((await h.dump(second)).notices.includes(IN_USE), "the second tab says the save is in use");
    assert.ok(!(await h.dump(first)).notices.includes(IN_USE), "the first tab holds the save");
    assert.ok(second.log.lines.some((l) => l.includes("another tab holds the save")), "and says so on the console");
    // The second tab read the effects on; the first turns them off; the second turns them off
    // and on again, in its own memory only.
    assert.equal(await toggle(first), 0);
    assert.equal(await toggle(second), 0);
    assert.equal(await toggle(second), 1);
    assert.equal(effects(await h.dump(first)), 0);
    clean(first, "the first tab");
    clean(second, "the second tab");
    await pause(300);
    browser = await killed(browser, profile);
    set(browser);
    const again = await open(browser);
    const d = await h.dump(again);
    assert.equal(effects(d), 0, "the first tab's write is the save");
    assert.deepEqual(d.notices, [], "a tab opened alone holds the save");
  });

  await withProfile("storage refused: told once, saved when there is room", async (profile, browser, set) => {
    // The browser keeps to a quota set over the DevTools protocol only from the origin's first
    // use of its storage in a session: set on a page of the origin that has not used it yet.
    const page = await h.phonePage(browser);
    const cdp = await page.createCDPSession();
    await page.goto(base + "icon.png");
    await pause(500);
    page.log.errors.length = 0;  // the picture's page asks for a favicon the server has not
    await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
    assert.equal(await page.evaluate(probe), "QuotaExceededError", "a write of the test's own is refused");
    await h.openGame(page, base + "index.html");
    // The save as it opened is refused at once: the player hears of it then, and not again.
    const d = await h.waitFor(page, (d) => d.notices.includes(FULL), "the full disk's notice", 5);
    assert.deepEqual(d.notices.filter((n) => n === FULL), [FULL], "the full disk's notice, once");
    await toggle(page);
    const now = await toggle(page);
    await pause(500);
    assert.ok(!(await h.dump(page)).notices.includes(FULL), "told once a visit");
    assert.ok(page.log.lines.some((l) => l.includes("refused the save (QuotaExceededError)")), "and a line on the console");
    await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1e9 });
    const end = Date.now() + 15000;
    while (!page.log.lines.some((l) => l.includes("kept in the browser's storage again"))) {
      assert.ok(Date.now() < end, "the save was not kept again once the quota allowed");
      await pause(100);
    }
    clean(page, "the full disk");
    browser = await killed(browser, profile);
    set(browser);
    assert.equal(effects(await h.dump(await open(browser))), now, "the write made while storage was refused");
  });

  await withProfile("storage failing again and again: told, saved when it works", async (profile, browser, set) => {
    const page = await h.phonePage(browser);
    // A storage that fails every write while the test says so, as a broken disk under it would.
    await page.evaluateOnNewDocument(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.drakefeastBrokenStorage) throw new DOMException("the disk broke", "UnknownError");
        return put.apply(this, args);
      };
    });
    await h.openGame(page, base + "index.html");
    await page.evaluate(() => { window.drakefeastBrokenStorage = true; });
    const now = await toggle(page);
    await h.waitFor(page, (d) => d.notices.includes(UNSAVED), "the notice that progress can't be saved", 10);
    await page.evaluate(() => { window.drakefeastBrokenStorage = false; });
    const end = Date.now() + 10000;
    while (!page.log.lines.some((l) => l.includes("kept in the browser's storage again"))) {
      assert.ok(Date.now() < end, "the save was not kept again once storage worked");
      await pause(100);
    }
    clean(page, "the failing storage");
    browser = await killed(browser, profile);
    set(browser);
    assert.equal(effects(await h.dump(await open(browser))), now, "the write made while storage failed");
  });

  for (const how of ["bytes", "record"]) {
    await withProfile(`a damaged save (${how}) is moved aside, a fresh one kept`, async (profile, browser, set) => {
      let page = await open(browser);
      assert.equal(await toggle(page), 0);
      await spoil(page, how);
      await page.reload();
      await page.waitForFunction(() => document.getElementById("loading").style.display === "none", { timeout: 60000 });
      let d = await h.dump(page);
      assert.ok(d.notices.includes(DAMAGED), `the damaged save's notice: ${JSON.stringify(d.notices)}`);
      assert.equal(d.store.SOM_EFEITOS, undefined, "a fresh save");
      assert.equal(await toggle(page), 0);
      await pause(300);
      const keys = await records(page);
      assert.ok(keys.some((k) => k.startsWith("save.db.damaged-")), `the damaged save kept aside: ${keys}`);
      browser = await killed(browser, profile);
      set(browser);
      page = await open(browser);
      d = await h.dump(page);
      assert.equal(effects(d), 0, "the fresh save is kept");
      assert.ok(!d.notices.includes(DAMAGED), "and read back without a word");
      clean(page, "after the damaged save");
    });
  }

  await withProfile("storage cleared while the page runs", async (profile, browser, set) => {
    const page = await open(browser);
    await toggle(page);
    const cdp = await page.createCDPSession();
    await cdp.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
    await pause(300);
    const now = await toggle(page);
    await pause(300);
    assert.deepEqual(await records(page), ["save.db"], "the save is in the storage again");
    clean(page, "storage cleared");
    browser = await killed(browser, profile);
    set(browser);
    assert.equal(effects(await h.dump(await open(browser))), now, "the write after the storage was cleared");
  });

  await withProfile("a save an earlier page kept as a folder is read and kept", async (profile, browser, set) => {
    let page = await open(browser);
    assert.equal(await toggle(page), 0);
    await pause(300);
    // The same file as emscripten's file system kept the save folder in IndexedDB before.
    await page.evaluate(() => new Promise((ok, fail) => {
      const request = indexedDB.open("drakefeast");
      request.onerror = () => fail(request.error);
      request.onsuccess = () => {
        const get = request.result.transaction("saves").objectStore("saves").get("save.db");
        get.onsuccess = () => {
          request.result.close();
          const gone = indexedDB.deleteDatabase("drakefeast");
          gone.onerror = () => fail(gone.error);
          gone.onsuccess = () => {
            const old = indexedDB.open("/save", 21);
            old.onupgradeneeded = () => old.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp");
            old.onsuccess = () => {
              const tx = old.result.transaction("FILE_DATA", "readwrite");
              tx.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: 0o100644, contents: get.result }, "/save/save.db");
              tx.oncomplete = () => { old.result.close(); ok(); };
              tx.onabort = () => fail(tx.error);
            };
          };
        };
      };
    }));
    browser = await killed(browser, profile);
    set(browser);
    page = await open(browser);
    const d = await h.dump(page);
    assert.equal(effects(d), 0, "the save kept the old way is read");
    assert.deepEqual(d.notices, [], "without a word");
    await pause(300);
    assert.deepEqual(await records(page), ["save.db"], "and kept the new way");
    clean(page, "the save kept the old way");
  });

  await withProfile("a page whose script cannot be had plays as usual, saved", async (profile, browser) => {
    const page = await h.phonePage(browser);
    await h.openGame(page, base + "index.html?script=missing.script");
    const now = await toggle(page);
    assert.deepEqual((await h.dump(page)).notices, []);
    await pause(300);
    await h.openGame(page, base + "index.html");
    assert.equal(effects(await h.dump(page)), now, "the write is kept");
  });

  await withProfile("no IndexedDB at all", async (profile, browser) => {
    const page = await h.phonePage(browser);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("no storage here", "SecurityError"); } });
    });
    await h.openGame(page, base + "index.html");
    assert.ok((await h.dump(page)).notices.includes(UNSAVED), "the player is told progress can't be saved");
    assert.equal(await toggle(page), 0, "play goes on");
    clean(page, "no IndexedDB");
  });
  console.log("browser saves: passed");
} finally {
  server.close();
}
