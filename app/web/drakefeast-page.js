// The page around the game: its arguments from the address, the save kept in the browser's
// IndexedDB (drakefeast-save.js), the loading bar, the back gesture, the phone held upright, the
// service worker that keeps the game for playing offline (sw.js), and the page's view of the game
// for tests.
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

  // The save, kept in the browser's storage (drakefeast-save.js); a script plays on a store of its
  // own and leaves it alone (one that cannot be had leaves the game to play as usual, saved).
  const saves = drakefeastSaves(saveDir + "/save.db");
  function readSaves() {
    if (!scriptOk) saves.start();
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
      saves.start();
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

  // The service worker (sw.js) keeps the game for playing offline; it is registered once the first
  // frame is up, so that it never holds up the start.
  function keepForOffline() {
    if (!("serviceWorker" in navigator)) return;  // not a secure context, or an old browser
    navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch((e) => {
      console.warn("drakefeast: the game cannot be kept for playing offline: " + e.message);
    });
  }

  // A tab hidden, left or frozen (and perhaps discarded after) keeps its last write.
  document.addEventListener("visibilitychange", () => { if (document.hidden) saves.flush(); });
  window.addEventListener("pagehide", saves.flush);
  document.addEventListener("freeze", saves.flush);

  return {
    canvas: canvas,
    arguments: args,
    preRun: [readSaves, fetchScript],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (status) => {
      const m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(status);
      if (m) fill.style.width = (100 * m[1] / m[3]) + "%";
    },
    // Called by the game: when its store is ready and after each write to it, when its first
    // frame is drawn, and where the desktop game would quit (the page starts it again at the title).
    drakefeastListening: saves.listen,
    drakefeastSaved: saves.written,
    drakefeastRestart: () => saves.settled(() => location.reload()),
    drakefeastShown: () => { loading.style.display = "none"; covered(); setTimeout(keepForOffline, 0); },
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
