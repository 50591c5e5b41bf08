// The player's save in a browser. The game's settings file lives in the page's memory and the
// page keeps its bytes in IndexedDB with code of its own: read back once before the game starts;
// after each write the game makes, the whole file (a few kilobytes) is put there at once in a
// transaction of its own, and put again when the page is hidden, left or frozen while that is
// not yet confirmed. One tab holds the save at a time, by a Web Lock held for the page's life; a
// second tab reads it, plays, and never writes. What goes wrong the game's store tells the
// player (Store::Keeper in platform/Store.h).
"use strict";

// `file`: the save's path in emscripten's file system (its global FS), e.g. "/save/save.db";
// `Module` is the page's, read when the game is there.
function drakefeastSaves(file) {
  const DB = "drakefeast", STORE = "saves", LOCK = "drakefeast-save";
  const folder = file.slice(0, file.lastIndexOf("/"));
  const NAME = file.slice(folder.length + 1);
  // Store::Keeper's values, in its order.
  const Keeper = { Unavailable: 0, InUse: 1, Full: 2, Damaged: 3, Failing: 4 };
  // A tab that finds the save held waits this long for it: a reload's last page lets go of it
  // only a moment after the new one starts.
  const LOCK_WAIT_MS = 1500;
  const RETRY_MS = 3000;    // a refused copy is tried again this often, and with every write
  const SETTLE_MS = 3000;   // a restart waits at most this long for the last copy
  const START_MS = 10000;   // storage that has not answered by then is taken as not there

  let holder = false;       // this tab holds the save
  let usable = false;       // IndexedDB opened
  let db = null;            // the connection; null once the browser closed it (storage cleared)
  let connecting = null;
  let dirty = false;        // the file has changes IndexedDB has not confirmed
  let serial = 0;           // of the last copy begun: only its success clears `dirty`
  let retry = null;
  let full = false;         // the last copy was refused for want of room
  let problem = "";         // the last other refusal, said once
  let failures = 0;         // other refusals in a row
  let listening = false;    // the game's store is there to be told
  let late = false;         // the game started without waiting any longer for the storage
  const told = [], kept = new Set(), waiting = [];

  const warn = (text) => console.warn("drakefeast: " + text);
  function tell(what) {
    if (listening) Module._drakefeast_storage(what);
    else told.push(what);
  }
  const result = (request) => new Promise((ok, fail) => {
    request.onsuccess = () => ok(request.result);
    request.onerror = () => fail(request.error);
  });
  const finished = (tx) => new Promise((ok, fail) => {
    tx.oncomplete = ok;
    tx.onabort = () => fail(tx.error || new Error("the transaction was aborted"));
  });

  function takeLock() {
    if (!navigator.locks) return Promise.resolve(true);  // no other tab can be known of
    return new Promise((answer) => {
      const giveUp = new AbortController();
      const timer = setTimeout(() => giveUp.abort(), LOCK_WAIT_MS);
      navigator.locks.request(LOCK, { signal: giveUp.signal }, () => {
        clearTimeout(timer);
        answer(true);
        return new Promise(() => {});  // held till the page goes, however it goes
      }).catch((e) => answer(e.name !== "AbortError"));
    });
  }

  // `create`: make the database if it is missing; otherwise a missing one is an error, and none
  // is left behind.
  function open(name, version, create) {
    return new Promise((ok, fail) => {
      const request = indexedDB.open(name, version);
      request.onupgradeneeded = () => {
        if (create) request.result.createObjectStore(STORE);
        else request.transaction.abort();
      };
      request.onsuccess = () => ok(request.result);
      request.onerror = () => fail(request.error);
    });
  }

  function connect() {
    if (!connecting) {
      connecting = open(DB, 1, true).then((connection) => {
        // Closed by the browser (its storage cleared): opened again at the next copy.
        connection.onclose = () => { if (db === connection) db = null; };
        connection.onversionchange = () => { connection.close(); if (db === connection) db = null; };
        db = connection;
        return connection;
      }).finally(() => { connecting = null; });
    }
    return connecting;
  }

  function drop() {
    try { if (db) db.close(); } catch (e) { /* closed already */ }
    db = null;
  }

  // The moment in the name of a save moved aside, as the game's store writes it.
  function stamp() {
    const d = new Date(), two = (n) => String(n).padStart(2, "0");
    return `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}`;
  }

  // A record that is not a file's bytes: moved aside (or, unreadable, dropped), and the game
  // starts a fresh save and says so.
  async function damaged(value, why) {
    if (!holder) return;  // the tab that holds the save deals with it
    const aside = `${NAME}.damaged-${stamp()}`;
    try {
      const tx = db.transaction(STORE, "readwrite");
      const saves = tx.objectStore(STORE);
      if (value !== undefined) saves.put(value, aside);
      saves.delete(NAME);
      await finished(tx);
      warn(`the save in the browser's storage could not be read back (${why}); ` +
           (value !== undefined ? `moved it to ${aside}` : "removed it") + " and started a fresh save");
    } catch (e) {
      warn(`the save in the browser's storage could not be read back (${why}) nor moved aside (${e}); started a fresh save`);
    }
    tell(Keeper.Damaged);
  }

  // A save that an earlier page kept as a folder in IndexedDB (emscripten's IDBFS) is read once;
  // the first copy then keeps it the new way. The folder itself is left as it was.
  async function readFolder() {
    let old;
    try {
      old = await open(folder, undefined, false);
    } catch (e) {
      return;  // there is none
    }
    try {
      if (!old.objectStoreNames.contains("FILE_DATA")) return;
      const files = old.transaction("FILE_DATA").objectStore("FILE_DATA");
      const names = [file, file + "-wal"];
      const entries = await Promise.all(names.map((name) => result(files.get(name))));
      entries.forEach((entry, i) => {
        if (!late && entry && entry.contents instanceof Uint8Array) FS.writeFile(names[i], entry.contents);
      });
    } catch (e) {
      warn(`the save an earlier version kept could not be read (${e}); starting a fresh save`);
    } finally {
      old.close();
    }
  }

  async function readBack() {
    let value;
    try {
      value = await result(db.transaction(STORE).objectStore(STORE).get(NAME));
    } catch (e) {
      return damaged(undefined, String(e));
    }
    if (value === undefined) return readFolder();
    if (value instanceof Uint8Array) {
      if (!late) FS.writeFile(file, value);
      return;
    }
    return damaged(value, `it holds ${Object.prototype.toString.call(value)}, not a file's bytes`);
  }

  async function begin() {
    FS.mkdir(folder);
    holder = await takeLock();
    if (!holder) {
      warn("another tab holds the save: this one reads it and plays without saving");
      tell(Keeper.InUse);
    }
    try {
      await connect();
      usable = !late;
    } catch (e) {
      warn(`the browser's storage is not available (${e}); this game is not kept`);
      tell(Keeper.Unavailable);
      return;
    }
    await readBack();
  }

  // Files the store moved aside (a damaged save) are kept beside the save.
  function asides() {
    let names = [];
    try { names = FS.readdir(folder); } catch (e) { /* no folder */ }
    return names.filter((name) => name.startsWith(NAME + ".damaged-") && !kept.has(name));
  }

  function settle() {
    if (!dirty || full) waiting.splice(0).forEach((then) => then());
  }

  function refused(error, mine) {
    if (mine !== serial) return;  // a later copy carries the file now
    if (error && error.name === "QuotaExceededError") {
      if (!full) {
        full = true;
        warn(`the browser's storage refused the save (${error.name}); it is kept here and tried again`);
        tell(Keeper.Full);
      }
    } else {
      const text = String(error);
      if (text !== problem) warn(`could not keep the save in the browser's storage (${text}); trying again`);
      problem = text;
      drop();  // the next copy opens the storage again
      // Once is a moment (a connection closed under the page); again, the player hears of it.
      if (++failures === 2) tell(Keeper.Failing);
    }
    clearTimeout(retry);
    retry = setTimeout(copy, RETRY_MS);
    settle();
  }

  // Puts the whole file in IndexedDB now, in a transaction committed at once.
  function copy() {
    if (!holder || !usable || !dirty) return;
    clearTimeout(retry);
    retry = null;
    if (!db) {
      const mine = ++serial;
      connect().then(copy, (e) => refused(e, mine));
      return;
    }
    const mine = ++serial;
    let tx;
    try {
      tx = db.transaction(STORE, "readwrite");
    } catch (e) {  // "The database connection is closing": the storage was cleared under the page
      drop();
      copy();  // opened again, and everything the game holds written anew
      return;
    }
    const saves = tx.objectStore(STORE);
    const extra = asides();
    try {
      saves.put(FS.readFile(file), NAME);
      for (const name of extra) saves.put(FS.readFile(folder + "/" + name), name);
    } catch (e) {
      tx.abort();
      refused(e, mine);
      return;
    }
    tx.oncomplete = () => {
      extra.forEach((name) => kept.add(name));
      if (mine !== serial) return;
      dirty = false;
      if (full || problem) warn("the save is kept in the browser's storage again");
      full = false;
      problem = "";
      failures = 0;
      settle();
    };
    tx.onabort = () => refused(tx.error, mine);
    if (tx.commit) tx.commit();
  }

  return {
    // Before the game runs (emscripten's preRun): the save read back, or the reason it is not.
    start() {
      Module.addRunDependency("saves");
      const timeout = new Promise((ok) => setTimeout(ok, START_MS, "timeout"));
      Promise.race([begin(), timeout]).then((how) => {
        if (how !== "timeout") return;
        late = true;
        usable = false;
        warn("the browser's storage did not answer; this game is not kept");
        tell(Keeper.Unavailable);
      }, (e) => {
        usable = false;
        warn(`the save could not be read (${e}); this game is not kept`);
        tell(Keeper.Unavailable);
      })
        .finally(() => Module.removeRunDependency("saves"));
    },
    // The game's store is there: it hears what happened before, and the save as it opened it
    // (fresh, from an earlier version, in place of a damaged one) is kept from now on.
    listen() {
      listening = true;
      told.splice(0).forEach((what) => Module._drakefeast_storage(what));
      written();
    },
    written,
    // The page is hidden, left or frozen: a copy not yet confirmed is made again.
    flush() { if (dirty) copy(); },
    // `then` once everything written is in IndexedDB, or cannot be for now.
    settled(then) {
      waiting.push(then);
      settle();
      setTimeout(() => { const i = waiting.indexOf(then); if (i >= 0) waiting.splice(i, 1)[0](); }, SETTLE_MS);
    },
  };

  function written() {
    if (!holder || !usable) return;
    dirty = true;
    copy();
  }
}
