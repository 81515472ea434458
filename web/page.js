// @ts-check
// The page's start: the game loaded under the build's name once the page has shown its
// picture, and whatever keeps the game from running, or stops it, said in one line that tells
// the player what to do.
"use strict";

/**
 * The game's loader object (emscripten's Module): what the page gives it, and what the game
 * and the page's scripts add to it as they run.
 * @typedef {object} Game
 * @property {HTMLCanvasElement} canvas
 * @property {(path: string, prefix: string) => string} locateFile
 * @property {(line: string) => void} print
 * @property {(line: string) => void} printErr
 * @property {() => void} onRuntimeInitialized
 * @property {(what: unknown) => void} onAbort
 * @property {(why: string) => void} onStop   the game stopped, for the reason given
 * @property {() => void} onFirstFrame        the game drew its first frame
 * @property {boolean} running                 whether the game's runtime is up
 * @property {() => void} [run]                emscripten's, once its script has run
 * @property {(control: number, held: number) => void} [_pomalune_hold]  the game's, once up
 * @property {number[] | null} [shown]         [x0, y0, x1, y1] of the screen shown; null all
 * @property {number} [frames]                 the frames drawn so far (engine/browser/page.cpp)
 * @property {number} [ticks]                  the ticks run so far
 * @property {number[]} [deviceSize]           the canvas's size in device pixels
 */

(() => {
  // The build this page belongs to, a hash of the site's files put in when the site is built;
  // the game's script and WebAssembly are fetched under it, so that a cache never pairs this
  // page with another build's game.
  const buildMeta = /** @type {HTMLMetaElement} */ (document.querySelector('meta[name="pomalune-build"]'));
  const build = buildMeta.content;
  const message = /** @type {HTMLElement} */ (document.getElementById("message"));
  const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById("screen"));

  // Whatever stops the game shows as a line of text instead of a black page; the first such
  // line says most.
  /** @param {string} text */
  function showMessage(text) {
    if (!message.hidden) return;
    message.textContent = text;
    message.hidden = false;
    canvas.hidden = true;
    document.body.classList.add("stopped");
  }
  /** @param {string} what */
  const failedToLoad = (what) => showMessage(`Pomalune failed to load: ${what}`);
  const damaged = "the download was damaged. Reload the page to fetch it again.";
  const downloadFailed = "the game could not be downloaded. Check the connection and reload the page.";
  const noWebAssembly = "Pomalune needs a browser that runs WebAssembly. Open this page in a current " +
    "version of Firefox, Chrome, Safari or Edge.";
  const refused = "Pomalune cannot run here: this browser refuses to run WebAssembly, which a " +
    "setting or a policy can turn off. Allow WebAssembly for this site, or open the page in another browser.";
  /** @param {unknown} why */
  const stopped = (why) => {
    const text = String(why).replace(/\.?\s*$/, "");
    showMessage(`Pomalune stopped: ${text}. Reload the page to play again.`);
  };

  // While a failed compilation is being explained, nothing else speaks first.
  let explaining = false;
  // A WebAssembly file that does not compile came damaged, unless the browser compiles
  // nothing at all: a module of eight bytes, through the same call as the game's, tells which.
  function compileFailed() {
    explaining = true;
    const empty = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);
    WebAssembly.instantiate(empty).then(
      () => failedToLoad(damaged),
      () => showMessage(refused));
  }

  /** @type {Game} */
  const game = {
    canvas,
    running: false,
    locateFile: (path, prefix) => `${prefix}${path}?${build}`,
    print: () => {},
    // The game writes only the line it stops with, stamped with the date and time, for the
    // console; the page shows the reason through onStop. Before it runs, the loader may warn
    // of a fallback that then works.
    printErr: (line) => console.warn(line),
    onStop: stopped,
    // The picture of the device shown until now gives way to the game.
    onFirstFrame: () => document.getElementById("poster")?.remove(),
    // The moment is a performance mark, "runtime-ready", for measuring the first frame.
    onRuntimeInitialized: () => {
      game.running = true;
      performance.mark("runtime-ready");
    },
    // Any other failure before the game runs is its download failing.
    onAbort: (what) => {
      console.warn(what);
      if (game.running) stopped(what);
      else if (what instanceof WebAssembly.CompileError || what instanceof WebAssembly.LinkError) compileFailed();
      else if (!explaining) failedToLoad(downloadFailed);
    },
  };
  /** @type {any} */ (window).Module = game;

  // A download that fails before the game runs ends as a rejected promise.
  window.addEventListener("unhandledrejection", (e) => {
    console.warn(e.reason);
    if (game.running) stopped(e.reason);
    else if (!explaining) failedToLoad(downloadFailed);
  });
  window.addEventListener("load", () => canvas.focus());

  if (typeof WebAssembly !== "object") {
    showMessage(noWebAssembly);
  } else {
    // The game once the page has painted its picture of the device, so that a slow connection
    // shows that at once rather than after the game's download. The picture shows once its
    // bytes, the style sheet and the touch controls' script that places it have come, that is
    // by the page's load; the second animation frame after that comes after a paint. (The
    // browser's largest contentful paint would tell too, but not of a picture that fills the
    // whole window, as the whole device does on a desktop: it counts that as a background.)
    // A hidden page paints nothing, and a picture that has not shown within a second waits
    // no longer.
    const painted = new Promise((resolve) => {
      const done = () => resolve(undefined);
      if (!document.getElementById("poster") || document.hidden) return done();
      setTimeout(done, 1000);
      const afterPaint = () => requestAnimationFrame(() => requestAnimationFrame(done));
      if (document.readyState === "complete") afterPaint();
      else window.addEventListener("load", afterPaint);
    });
    painted.then(loadGame);
  }

  function loadGame() {
    const script = document.createElement("script");
    script.src = `pomalune.js?${build}`;
    script.async = false;
    // A script that does not parse, or throws as it runs, raises its error on the window, not
    // on the script element; one that runs without error but is not the game leaves no loader.
    window.addEventListener("error", (e) => {
      if (!game.running && e.filename && e.filename.split("?")[0] === script.src.split("?")[0]) {
        failedToLoad(damaged);
      }
    });
    script.onload = () => { if (typeof game.run !== "function") failedToLoad(damaged); };
    script.onerror = () => {
      failedToLoad("pomalune.js could not be downloaded. Check the connection and reload the page.");
    };
    document.body.appendChild(script);
  }

  // Installed as an app or not, the page keeps its files for playing offline. Where service
  // workers are not offered (a page not served over HTTPS) it runs as before.
  if ("serviceWorker" in navigator) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn(e));
    });
  }
})();
