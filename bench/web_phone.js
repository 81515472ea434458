// The page's cost on a phone-class CPU: headless Chromium with its CPU throttled 4 x, at a
// phone's viewport upright and on its side (390 x 844 and 844 x 390 CSS px, 3 device pixels
// each, touch) and at a tablet's (1024 x 768 at 2): the game's ticks and frames a second in
// play, the animation frames the page was given a second, and the share of the time its main
// thread was busy, next to a floor page measured in turn with it: a canvas of the same size
// in device pixels that puts one 40 x 40 block with putImageData every frame. Then the first
// frame of a first visit upright, throttled from the start and with nothing cached, against
// the floor page's first block, and where its time goes: the page's files fetched, the
// WebAssembly compiled and the runtime up, the game's start (its pictures decoded), and the
// first frame (its whole rescale).
//   NODE_PATH=build/browser-packages/node_modules node bench/web_phone.js [SITE] [SECONDS] [ROUNDS]
// SITE is build/web/site unless given, served by the tests' server, or the address of a server
// that serves it already (scripts/web's, say: http://localhost:PORT/); each page is measured
// for SECONDS (10; 0 measures only the first frame) in each of ROUNDS (3) rounds, and the first
// frame over 2 x ROUNDS first visits; the figures are the medians.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const h = require("../tests/web/harness");
const { firstVisit: visit } = require("./first_visit");

const site = process.argv[2] || path.join(__dirname, "..", "build", "web", "site");
const seconds = Number(process.argv[3] || 10);
const rounds = Number(process.argv[4] || 3);
const throttle = 4;
const views = [
  { name: "390 x 844 DPR 3", width: 390, height: 844, dpr: 3, touch: true },
  { name: "844 x 390 DPR 3", width: 844, height: 390, dpr: 3, touch: true },
  { name: "1024 x 768 DPR 2", width: 1024, height: 768, dpr: 2, touch: true },
];

// The floor: a canvas of the box that the query gives (CSS px) whose backing store has one
// pixel per device pixel, and one 40 x 40 block put on it at a new place every frame. With
// "whole" in the query, its first frame puts the whole canvas first, as a game's first frame
// must.
const floorPage = `<!DOCTYPE html>
<html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, user-scalable=no">
<style>html, body { margin: 0; height: 100%; overflow: hidden; background: #000; }
canvas { position: absolute; }</style></head>
<body><canvas></canvas><script>
  var q = new URLSearchParams(location.search), c = document.querySelector("canvas");
  var box = ["x", "y", "w", "h"].map(function (k) { return Number(q.get(k)); });
  c.style.left = box[0] + "px"; c.style.top = box[1] + "px";
  c.style.width = box[2] + "px"; c.style.height = box[3] + "px";
  c.width = Math.round(box[2] * devicePixelRatio); c.height = Math.round(box[3] * devicePixelRatio);
  var g = c.getContext("2d", { alpha: false }), block = g.createImageData(40, 40), n = 0;
  for (var i = 0; i < block.data.length; i += 4) block.data.set([191, 194, 163, 255], i);
  var Module = { ticks: 0, frames: 0 };
  (function frame() {
    if (n === 0 && q.has("whole")) {
      var all = g.createImageData(c.width, c.height);
      new Uint32Array(all.data.buffer).fill(0xffa3c2bf);
      g.putImageData(all, 0, 0);
    }
    if (n === 0) performance.mark("first-frame");
    n++;
    g.putImageData(block, (n * 7) % (c.width - 40), (n * 3) % (c.height - 40));
    Module.frames++;
    requestAnimationFrame(frame);
  })();
</script></body></html>`;

// The game's WebAssembly compiled as it streams in, as the game's loader does, and nothing
// more: the mark comes when the module is ready to be instantiated.
const compilePage = `<!DOCTYPE html>
<html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"></head>
<body><script>
  WebAssembly.compileStreaming(fetch("pomalune.wasm")).then(function () {
    performance.mark("first-frame");
  });
</script></body></html>`;

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Every animation frame the page is given, counted from the page's start.
function countFrames() {
  window.animationFrames = 0;
  const count = () => {
    window.animationFrames++;
    requestAnimationFrame(count);
  };
  requestAnimationFrame(count);
}

// Opens `url` at the view `v` in a fresh browser context, throttled, and measures it for
// `seconds`; with `play`, a game is started and kept going by taps of Space and the arrows.
async function measure(browser, url, v, play) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(countFrames);
  await page.setViewport({ width: v.width, height: v.height, deviceScaleFactor: v.dpr,
                           isMobile: v.touch, hasTouch: v.touch });
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable", { timeDomain: "timeTicks" });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.frames >= 30, { timeout: 60000 });
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  const keys = ["Space", "ArrowLeft", "Space", "ArrowRight"];
  if (play) await page.keyboard.press("Space");
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const take = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
    const counts = await page.evaluate(() => [Module.ticks || 0, Module.frames, animationFrames]);
    return { time: m.Timestamp, busy: m.TaskDuration, counts };
  };
  const a = await take();
  for (let s = 0; s < seconds; s++) {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    if (play) await page.keyboard.press(keys[s % keys.length]);
  }
  const b = await take();
  const box = await page.evaluate(() => {
    const r = (window.Module.canvas || document.querySelector("canvas")).getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });
  await context.close();
  const t = b.time - a.time;
  return {
    ticks: (b.counts[0] - a.counts[0]) / t,
    frames: (b.counts[1] - a.counts[1]) / t,
    animation: (b.counts[2] - a.counts[2]) / t,
    busy: (b.busy - a.busy) / t,
    box,
  };
}

// A first visit at the view `v` in a fresh browser context, throttled before the page is
// asked for: the picture's paint, the performance marks and the WebAssembly's arrival, in ms
// from the navigation.
async function firstVisit(browser, url, v) {
  return visit(browser, url, v, throttle, {
    before: (page) => page.evaluateOnNewDocument(() => {
      window.paintedAt = NaN;
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.paintedAt = e.startTime;
      }).observe({ type: "largest-contentful-paint", buffered: true });
    }),
    after: (page) => page.evaluate(() => {
      const mark = (name) => performance.getEntriesByName(name)[0]?.startTime ?? NaN;
      const wasm = performance.getEntriesByType("resource").find((e) => /\.wasm/.test(e.name));
      return { painted: window.paintedAt, wasm: wasm ? wasm.responseEnd : NaN,
               runtime: mark("runtime-ready"), loop: mark("loop-start"), first: mark("first-frame") };
    }),
  });
}

(async () => {
  const floorDir = fs.mkdtempSync(path.join(os.tmpdir(), "pomalune-floor-"));
  fs.writeFileSync(path.join(floorDir, "index.html"), floorPage);
  fs.mkdirSync(path.join(floorDir, "compile"));
  fs.writeFileSync(path.join(floorDir, "compile", "index.html"), compilePage);
  const wasm = /^https?:/.test(site) ? Buffer.from(await (await fetch(new URL("pomalune.wasm", site))).arrayBuffer())
                                     : fs.readFileSync(path.join(site, "pomalune.wasm"));
  fs.writeFileSync(path.join(floorDir, "compile", "pomalune.wasm"), wasm);
  const game = /^https?:/.test(site) ? { url: site, close: async () => {} } : await h.serve(site);
  const floor = await h.serve(floorDir);
  const browser = await h.launch();
  try {
    if (seconds > 0) console.log(`CPU throttled ${throttle} x; ${rounds} rounds of ${seconds} s a page; medians`);
    if (seconds > 0) console.log("| view | game: ticks/s | game: frames/s | animation frames/s | main thread busy | floor: frames/s | floor: busy | game / floor |");
    if (seconds > 0) console.log("|---|---|---|---|---|---|---|---|");
    for (const v of seconds > 0 ? views : []) {
      const runs = [];
      for (let r = 0; r < rounds; r++) {
        const g = await measure(browser, game.url, v, true);
        const q = `?x=${g.box.x}&y=${g.box.y}&w=${g.box.w}&h=${g.box.h}`;
        const f = await measure(browser, floor.url + q, v, false);
        runs.push({ g, f, ratio: g.busy / f.busy });
      }
      const m = (pick) => median(runs.map(pick));
      const pct = (x) => `${(100 * x).toFixed(1)} %`;
      console.log(`| ${v.name} (canvas ${runs[0].g.box.w} x ${runs[0].g.box.h} CSS px) | ` +
                  `${m((r) => r.g.ticks).toFixed(2)} | ${m((r) => r.g.frames).toFixed(2)} | ` +
                  `${m((r) => r.g.animation).toFixed(2)} | ${pct(m((r) => r.g.busy))} | ` +
                  `${m((r) => r.f.frames).toFixed(2)} | ${pct(m((r) => r.f.busy))} | ` +
                  `${m((r) => r.ratio).toFixed(2)} |`);
    }
    // The first frame, upright, the floor's canvas of the same box.
    const v = views[0];
    const box = await (async () => {
      const page = await browser.newPage();
      await page.setViewport({ width: v.width, height: v.height, deviceScaleFactor: v.dpr,
                               isMobile: true, hasTouch: true });
      await page.goto(game.url, { waitUntil: "load" });
      await page.waitForFunction(() => window.Module && Module.frames >= 2, { timeout: 60000 });
      const r = await page.evaluate(() => Module.canvas.getBoundingClientRect().toJSON());
      await page.close();
      return r;
    })();
    const visits = [];
    for (let r = 0; r < 2 * rounds; r++) {
      const g = await firstVisit(browser, game.url, v);
      const f = await firstVisit(browser, `${floor.url}?x=${box.x}&y=${box.y}&w=${box.width}&h=${box.height}`, v);
      const w = await firstVisit(browser, `${floor.url}?x=${box.x}&y=${box.y}&w=${box.width}&h=${box.height}&whole`, v);
      const c = await firstVisit(browser, `${floor.url}compile/`, v);
      visits.push({ g, floor: f.first, whole: w.first, compiled: c.first, ratio: g.first / f.first });
    }
    const m = (pick) => median(visits.map(pick)).toFixed(0);
    console.log();
    console.log(`First frame of a first visit, ${v.name}, CPU throttled ${throttle} x, nothing cached; ` +
                `medians of ${visits.length}, ms from the navigation`);
    console.log("| picture painted | WebAssembly fetched | runtime up | loop started | first frame | " +
                "floor's first frame | game / floor | the floor's, the whole canvas put first | " +
                "only compiling the WebAssembly |");
    console.log("|---|---|---|---|---|---|---|---|---|");
    console.log(`| ${m((x) => x.g.painted)} | ${m((x) => x.g.wasm)} | ${m((x) => x.g.runtime)} | ` +
                `${m((x) => x.g.loop)} | ${m((x) => x.g.first)} | ${m((x) => x.floor)} | ` +
                `${median(visits.map((x) => x.ratio)).toFixed(2)} | ${m((x) => x.whole)} | ` +
                `${m((x) => x.compiled)} |`);
    console.log(`each first frame: ${visits.map((x) => x.g.first.toFixed(0)).join(", ")}; ` +
                `the floor's: ${visits.map((x) => x.floor.toFixed(0)).join(", ")}`);
  } finally {
    await browser.close();
    await game.close();
    await floor.close();
    fs.rmSync(floorDir, { recursive: true, force: true });
  }
})();
