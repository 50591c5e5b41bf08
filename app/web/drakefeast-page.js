// The page around the game: its arguments from the address, the save folder kept in the
// browser's IndexedDB, the loading bar, the back gesture, the phone held upright, and the page's
// view of the game for tests.
"use strict";

var Module = (function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const fill = loading.querySelector(".fill");
  const saveDir = "/save";
  const args = ["--data", "/data", "--save", saveDir + "/save.db"];

  // A script is a plain file name served beside the page, never a path.
  const script = params.get("script");
  const scriptOk = script !== null && /^[A-Za-z0-9_.-]+$/.test(script) && !script.startsWith(".");

  let syncing = false, again = false, storageOk = true, afterSync = [];

  // Writes the save folder to IndexedDB; a write made while one is under way is synced after it.
  // `then` runs once everything written so far is there (or storage failed).
  function syncSaves(then) {
    if (typeof then === "function") afterSync.push(then);
    if (!storageOk) { afterSync.splice(0).forEach((f) => f()); return; }
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn("drakefeast: could not keep the save in the browser's storage: " + err);
      if (again) { again = false; syncSaves(); return; }
      afterSync.splice(0).forEach((f) => f());
    });
  }

  function mountSaves() {
    FS.mkdir(saveDir);
    try {
      FS.mount(IDBFS, {}, saveDir);
    } catch (e) {
      storageOk = false;
      console.warn("drakefeast: the browser's storage is not available; this game is not kept");
      return;
    }
    Module.addRunDependency("saves");
    FS.syncfs(true, (err) => {
      if (err) {
        storageOk = false;
        console.warn("drakefeast: the browser's storage could not be read; starting a fresh game");
      }
      Module.removeRunDependency("saves");
    });
  }

  function fetchScript() {
    if (script === null) return;
    if (!scriptOk) {
      console.error("drakefeast: ?script= takes a file name served beside the page, got " + JSON.stringify(script));
      return;
    }
    Module.addRunDependency("script");
    fetch(script).then((r) => {
      if (!r.ok) throw new Error(r.status + " " + r.statusText);
      return r.text();
    }).then((text) => {
      FS.mkdir("/scripts");
      FS.writeFile("/scripts/" + script, text);
      // As everywhere else a script plays at the fixed frame time, on a store of its own.
      args.splice(0, args.length, "--data", "/data", "--headless", "--save", ":memory:", "--script", "/scripts/" + script);
    }, (e) => {
      console.error("drakefeast: script " + script + ": " + e.message);
    }).finally(() => Module.removeRunDependency("script"));
  }

  // The back gesture pauses the level (or closes what is open) instead of leaving the page: an
  // entry of our own, pushed once the player has touched the page (browsers skip entries pushed
  // without a touch), is given back each time.
  let trapped = false;
  function trapBack() {
    if (trapped) return;
    trapped = true;
    history.pushState({ drakefeast: true }, "");
  }
  window.addEventListener("pointerdown", trapBack, { capture: true });
  window.addEventListener("popstate", () => {
    history.pushState({ drakefeast: true }, "");
    if (Module._drakefeast_back) Module._drakefeast_back();
  });

  // Held upright, the page covers the game with its notice to turn the phone (index.html): the
  // game pauses as in a hidden tab, and a level waits under its pause panel till the phone turns back.
  const upright = matchMedia("(orientation: portrait)");
  function covered() {
    if (Module._drakefeast_covered) Module._drakefeast_covered(upright.matches ? 1 : 0);
  }
  upright.addEventListener("change", covered);

  document.addEventListener("visibilitychange", () => { if (document.hidden) syncSaves(); });
  window.addEventListener("pagehide", syncSaves);

  return {
    canvas: canvas,
    arguments: args,
    preRun: [mountSaves, fetchScript],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (status) => {
      const m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(status);
      if (m) fill.style.width = (100 * m[1] / m[3]) + "%";
    },
    // Called by the game: after each write to its store, when its first frame is drawn, and where
    // the desktop game would quit (the page starts it again at the title).
    drakefeastSaved: syncSaves,
    drakefeastRestart: () => syncSaves(() => location.reload()),
    drakefeastShown: () => { loading.style.display = "none"; covered(); },
    // The program ended: a script's result, or a start that failed (broken data, say).
    drakefeastEnded: (code) => {
      console.log("drakefeast: exit " + code);
      if (script === null) loading.firstElementChild.textContent = "Drakefeast could not start (" + code + ")";
      else loading.firstElementChild.textContent = "Script " + script + ": exit " + code;
    },
    onAbort: () => { loading.firstElementChild.textContent = "Drakefeast stopped with an error"; },
  };
})();

// The page's own view of the game, for tests: the same dump as --dump and the scripts.
window.drakefeast = {
  dump: () => JSON.parse(Module.UTF8ToString(Module._drakefeast_dump())),
};
