// The page as a web app on a phone: Chromium finds it installable, what its cache loses is
// fetched again on the next visit, it plays offline after one visit, its title as the native
// game draws it and its Start button starting a game, and a new build published in its place
// is what the next visit shows, its old cache gone. The site is served from a folder below the
// server's root, as a static host may put it.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness");

const folder = "games/pomalune/";
// A phone upright, the touch controls below the close-up.
const phone = { width: 390, height: 844, dpr: 3, touch: true };

// The build's name as its service worker holds it.
const buildOf = (dir) => /const build = "([0-9a-f]+)"/.exec(
    fs.readFileSync(path.join(dir, "sw.js"), "latin1"))[1];

// Puts the site of `dir` in the served folder, in place of what was there.
function publish(root, dir) {
  const to = path.join(root, folder);
  fs.rmSync(to, { recursive: true, force: true });
  fs.cpSync(dir, to, { recursive: true });
}

// Waits, for a bounded while, until the page's origin holds only the caches that `want`
// accepts, each complete; gives the names and their files.
async function cachesOf(page, want) {
  let last;
  for (let i = 0; i < 300; i++) {
    last = await page.evaluate(async () => {
      const out = {};
      for (const name of await caches.keys()) {
        out[name] = (await (await caches.open(name)).keys()).map((r) => r.url);
      }
      return out;
    });
    if (want(last)) return last;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return last;
}

test("the web app", async (t) => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "pomalune-host-"));
  t.after(() => fs.rmSync(root, { recursive: true, force: true }));
  const site = h.env("POMALUNE_SITE");
  publish(root, site);
  let server = await h.serve(root);
  t.after(() => server.close());
  const browser = await h.launch();
  t.after(() => browser.close());
  const url = server.url + folder;
  const build = buildOf(site);
  const page = await h.openGame(browser, url, phone);
  // The worker takes the page over as soon as it has cached the site.
  await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 60000 });

  await t.test("is installable, its scope the folder it is in", async () => {
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    const manifest = await cdp.send("Page.getAppManifest");
    await cdp.detach();
    assert.deepStrictEqual(installabilityErrors, []);
    assert.strictEqual(manifest.url, url + "manifest.webmanifest");
    const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
    assert.strictEqual(scope, url);
  });

  const want = [
    "", "pomalune.js", "pomalune.wasm", "controls.js", "page.js", "page.css", "poster.png",
    "manifest.webmanifest", "icon.png", "icon-192.png", "icon-512.png", "icon-maskable.png",
  ].map((f) => url + f).sort();
  await t.test("keeps every file of the site in a cache named after the build", async () => {
    const cached = await cachesOf(page, (c) => c[`pomalune-${build}`]?.length === want.length);
    assert.deepStrictEqual(Object.keys(cached), [`pomalune-${build}`]);
    assert.deepStrictEqual(cached[`pomalune-${build}`].sort(), want);
  });

  await t.test("fetches again on the next visit what its cache lost", async () => {
    // A browser may drop entries to save room: one that the page asks for, one that it does not.
    await page.evaluate(async (name) => {
      const cache = await caches.open(name);
      for (const lost of ["pomalune.wasm", "icon-512.png"]) {
        await cache.delete(new URL(lost, location.href));
      }
    }, `pomalune-${build}`);
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.ticks >= 12, { timeout: 60000 });
    const cached = await cachesOf(page, (c) => c[`pomalune-${build}`]?.length === want.length);
    assert.deepStrictEqual(cached[`pomalune-${build}`].sort(), want);
  });

  await t.test("after one visit, plays with the network gone", async () => {
    // Nothing answers: the server is closed, and the page and its worker are offline.
    await server.close();
    const offline = { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
    const sessions = [await page.createCDPSession()];
    for (const target of browser.targets().filter((x) => x.type() === "service_worker")) {
      sessions.push(await target.createCDPSession());
    }
    for (const s of sessions) {
      await s.send("Network.enable");
      await s.send("Network.emulateNetworkConditions", offline);
    }
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.ticks >= 12, { timeout: 60000 });
    await h.moreFrames(page, 2);
    // The close-up shows the native game's title as a window of the canvas's size would,
    // outside the LCD; the bars around it hold the corner buttons.
    const fit = await h.screenFit(page);
    const { got, want } = await h.canvasAndNative(page, "title", fit);
    const [x0, y0, x1, y1] = fit.shown;
    const d = h.differences(got, want, (x, y) => {
      const lx = (x + fit.canvas.x - fit.x) / fit.scale, ly = (y + fit.canvas.y - fit.y) / fit.scale;
      const onLcd = lx >= 325 && lx < 875 && ly >= 244 && ly < 561;
      return lx >= x0 && lx < x1 && ly >= y0 && ly < y1 && !onLcd;
    });
    assert.strictEqual(d.count, 0, d.first.join("; "));
    const start = await (await page.$('aria/Start[role="button"]')).boundingBox();
    const finger = new h.Fingers(page);
    await finger.press(1, [start.x + start.width / 2, start.y + start.height / 2]);
    await finger.lift(1);
    assert.strictEqual(await h.waitForLane(page, 2), 2);
    for (const s of sessions) {
      await s.send("Network.emulateNetworkConditions", { ...offline, offline: false });
      await s.detach();
    }
  });

  await t.test("the first visit after a new build shows the new build, and the old cache goes",
               async () => {
    // Another build of the game (the title held still) published in the same folder.
    const other = h.env("POMALUNE_STILL_SITE");
    const next = buildOf(other);
    assert.notStrictEqual(next, build);
    publish(root, other);
    server = await h.serve(root, new URL(url).port);
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.ticks >= 12, { timeout: 60000 });
    const shown = await page.evaluate(() => ({
      build: document.querySelector('meta[name="pomalune-build"]').content,
      scripts: performance.getEntriesByType("resource").map((e) => e.name)
          .filter((n) => /(pomalune|controls)\.(js|wasm)/.test(n)).sort(),
    }));
    assert.deepStrictEqual(shown, {
      build: next,
      scripts: [`${url}controls.js?${next}`, `${url}pomalune.js?${next}`,
                `${url}pomalune.wasm?${next}`],
    });
    const cached = await cachesOf(page, (c) => Object.keys(c).join() === `pomalune-${next}`);
    assert.deepStrictEqual(Object.keys(cached), [`pomalune-${next}`]);
  });
});
