// The page in headless Chromium: the time from navigation to its first drawn title frame
// over fresh loads, the site's download size raw and gzipped, and the ticks and frames a
// second over 10 s of the title screen.
//   NODE_PATH=build/browser-packages/node_modules node bench/web_page.js [SITE] [LOADS]
// SITE is build/web/site unless given; LOADS, the number of fresh loads, 20.
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const h = require("../tests/web/harness");

const site = process.argv[2] || path.join(__dirname, "..", "build", "web", "site");
const loads = Number(process.argv[3] || 20);

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

function sizes() {
  let raw = 0, gzipped = 0;
  // The gzip copies beside the files are what a server may send in their place.
  const files = fs.readdirSync(site).filter((f) => !f.endsWith(".gz")).sort().map((f) => {
    const bytes = fs.readFileSync(path.join(site, f));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += gz;
    return `${f} ${bytes.length} (${gz} gzipped)`;
  });
  return { raw, gzipped, files };
}

// Milliseconds from navigation start to the first frame, in a fresh context (empty cache).
async function firstFrame(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1200, height: 896 });
  await page.goto(url);
  const ms = await page.waitForFunction(() => {
    const m = performance.getEntriesByName("first-frame");
    return m.length > 0 && m[0].startTime;
  }, { timeout: 60000 });
  const value = await ms.jsonValue();
  await context.close();
  return value;
}

async function rates(browser, url) {
  const page = await h.openGame(browser, url);
  const take = () => page.evaluate(() => [performance.now(), Module.ticks, Module.frames]);
  const [t0, ticks0, frames0] = await take();
  await new Promise((resolve) => setTimeout(resolve, 10000));
  const [t1, ticks1, frames1] = await take();
  await page.close();
  const seconds = (t1 - t0) / 1000;
  return { ticks: (ticks1 - ticks0) / seconds, frames: (frames1 - frames0) / seconds };
}

(async () => {
  const server = await h.serve(site);
  const browser = await h.launch();
  try {
    const s = sizes();
    const times = [];
    for (let i = 0; i < loads; i++) times.push(await firstFrame(browser, server.url));
    const r = await rates(browser, server.url);
    console.log(`site: ${s.raw} bytes, ${s.gzipped} gzipped (level 9): ${s.files.join(", ")}`);
    console.log(`navigation to first title frame over ${loads} fresh loads: median ` +
                `${median(times).toFixed(1)} ms, min ${Math.min(...times).toFixed(1)} ms, ` +
                `max ${Math.max(...times).toFixed(1)} ms`);
    console.log(`over 10 s of the title: ${r.ticks.toFixed(3)} ticks/s, ` +
                `${r.frames.toFixed(3)} frames/s`);
  } finally {
    await browser.close();
    await server.close();
  }
})();
