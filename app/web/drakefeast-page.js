// The page around the game: its arguments from the address, the save folder kept in the
// browser's IndexedDB, the loading bar, and the page's view of the game for tests.
"use strict";

var Module = (function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const fill = loading.querySelector(".fill");
  const saveDir = "/save";
  const args = ["--save", saveDir + "/save.db"];

  // A script is a plain file name served beside the page, never a path.
  const script = params.get("script");
  const scriptOk = script !== null && /^[A-Za-z0-9_.-]+$/.test(script) && !script.startsWith(".");

  let syncing = false, again = false, storageOk = true;

  // Writes the save folder to IndexedDB; a write made while one is under way is synced after it.
  function syncSaves() {
    if (!storageOk) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn("drakefeast: could not keep the save in the browser's storage: " + err);
      if (again) { again = false; syncSaves(); }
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
      args.push("--script", "/scripts/" + script);
    }, (e) => {
      console.error("drakefeast: script " + script + ": " + e.message);
    }).finally(() => Module.removeRunDependency("script"));
  }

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
    // Called by the game: after each write to its store, and when its first frame is drawn.
    drakefeastSaved: syncSaves,
    drakefeastShown: () => { loading.style.display = "none"; },
  };
})();

// The page's own view of the game, for tests: the same dump as --dump and the scripts.
window.drakefeast = {
  dump: () => JSON.parse(Module.UTF8ToString(Module._drakefeast_dump())),
};
