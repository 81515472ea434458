// The shipped page in the engine that POMALUNE_ENGINE names, WebKit or Firefox, over WebDriver
// (browsers.js, webdriver.js): the title as the native game draws it, playing from the
// keyboard and with a click on the drawn START, the touch controls through pointer events, the
// service worker's offline reload, the fullscreen button, the messages when the game cannot
// run, and the canvas sized to its device pixels where the browser cannot say how many it has.
"use strict";

const fs = require("fs");
const path = require("path");
const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness");
const { launch } = require("./browsers");
const { scriptedFinger } = require("./webdriver");

const engine = h.env("POMALUNE_ENGINE");

// Where the LCD lies on the logical screen, with a margin (its picture changes from tick to
// tick).
const onLcd = (x, y) => x >= 325 && x < 875 && y >= 244 && y < 561;

// The pixels of `got` that differ from the native title of its size, outside the LCD of the
// screen that lies at `fit`.
function titleDifferences(got, fit) {
  return h.differences(got, h.nativeFrame("title", got.w, got.h),
                       (x, y) => !onLcd((x - fit.x) / fit.scale, (y - fit.y) / fit.scale));
}

// The page's index.html with `script` run before anything else, answered in place of the
// folder's.
function withScript(script) {
  const page = fs.readFileSync(path.join(h.env("POMALUNE_SITE"), "index.html"), "utf8");
  const body = page.replace("<head>", `<head><script>${script}</script>`);
  return (p) => (p === "/" || p === "/index.html" ? { type: "text/html", body } : null);
}

test(`the shipped page in ${engine}`, async (t) => {
  const started = Date.now();
  // A server of the site of its own for each case that needs a first visit: a new origin, with
  // no service worker and nothing cached.
  const servers = [];
  t.after(() => Promise.all(servers.map((s) => s.close())));
  const serve = async (answer, dir = h.env("POMALUNE_SITE")) => {
    const s = await h.serve(dir, 0, { answer });
    servers.push(s);
    return s;
  };
  const { url } = await serve();
  // One browser for every case; WebKit fixes its pixel ratio at its start, so a ratio of 2
  // takes a second one there.
  const browsers = new Map();
  t.after(() => Promise.all([...browsers.values()].map(async (b) => (await b).close())));
  const pageAt = async (dpr = 1) => {
    const key = engine === "webkit" ? dpr : 1;
    if (!browsers.has(key)) browsers.set(key, launch(engine, { dpr }));
    return (await browsers.get(key)).page;
  };
  const open = async (pageUrl, view = {}) => (await pageAt(view.dpr)).open(pageUrl, view);
  await pageAt(1);

  await t.test("shows the native title outside the LCD at two viewports and at a ratio of 2",
               async () => {
    for (const v of [{ width: 1200, height: 896, dpr: 1 }, { width: 1000, height: 600, dpr: 1 },
                     { width: 600, height: 448, dpr: 2 }]) {
      const page = await open(url, v);
      const got = await h.capture(page);
      assert.deepStrictEqual([got.w, got.h], [v.width * v.dpr, v.height * v.dpr]);
      const d = titleDifferences(got, await h.screenFit(page));
      assert.strictEqual(d.count, 0, `${v.width} x ${v.height} at ${v.dpr}: ${d.first.join("; ")}`);
      assert.strictEqual(h.laneShown(got, await h.screenFit(page)), -1, "a rider in every lane");
    }
  });

  await t.test("Space starts a game and the arrows steer", async () => {
    const page = await open(url);
    await page.keyboard.press("Space");
    assert.strictEqual(await h.waitForLane(page, 2), 2);
    await page.keyboard.press("ArrowLeft");
    await h.moreFrames(page, 2);
    await page.keyboard.press("ArrowLeft");
    assert.strictEqual(await h.waitForLane(page, 0), 0);
    // Held, the arrow repeats: from lane 0 it carries the scooter across the road.
    await page.keyboard.down("ArrowRight");
    assert.strictEqual(await h.waitForLane(page, 4), 4);
    await page.keyboard.up("ArrowRight");
  });

  await t.test("a click on the drawn START starts a game", async () => {
    const page = await open(url, { width: 1280, height: 720 });
    await page.mouse.click(...h.onPage(await h.screenFit(page), 88, 712));
    assert.strictEqual(await h.waitForLane(page, 2), 2);
  });

  await t.test("the touch controls show at the first touch and play", async () => {
    // A phone upright, as narrow as WebKit's window can be.
    const page = await open(url, { width: 480, height: 844 });
    // WebKit's driver turns touch actions into a mouse: its fingers are scripted.
    const finger = engine === "webkit" ? scriptedFinger(page) : page.pointer("touch");
    // A tap, the finger down for a few frames.
    const tap = async ([x, y]) => {
      await finger.move(x, y);
      await finger.down();
      await h.moreFrames(page, 3);
      await finger.up();
    };
    const hidden = () => page.evaluate(() => document.getElementById("controls").hidden);
    assert.strictEqual(await hidden(), true);
    // A first touch beside the device, which starts nothing.
    const screen = h.boxOnPage(await h.screenFit(page));
    await tap([screen.x + screen.width / 2, screen.y + screen.height + 20]);
    await page.waitForFunction(() => !document.getElementById("controls").hidden);
    const box = (name) => page.evaluate((name) => {
      const r = document.querySelector(`[aria-label="${name}"]`).getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2];
    }, name);
    await tap(await box("Start"));
    assert.strictEqual(await h.waitForLane(page, 2), 2);
    // Held for 36 ticks: the press moves one lane and the game's repeat the next, 17 ticks on.
    const from = await page.evaluate(() => Module.ticks);
    await finger.move(...await box("Right"));
    await finger.down();
    await page.waitForFunction((n) => Module.ticks >= n, { timeout: 60000 }, from + 36);
    await finger.up();
    assert.strictEqual(await h.waitForLane(page, 4), 4);
  });

  await t.test("the service worker takes the page over, and a reload plays offline", async () => {
    const site = await serve();
    const page = await open(site.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller);
    // Nothing answers any more.
    await site.close();
    await page.goto(site.url);
    await page.waitForFunction(() => window.Module && Module.ticks >= 12);
    assert.ok(await page.evaluate(() => performance.getEntriesByName("first-frame").length === 1));
    await page.keyboard.press("Space");
    assert.strictEqual(await h.waitForLane(page, 2), 2);
  });

  await t.test("the fullscreen button where the engine has the API, hidden where it has not",
               async () => {
    const shownAfterMove = async (page) => {
      await page.mouse.move(500, 300);
      await page.mouse.move(510, 310);
      return page.evaluate(() => !document.getElementById("fullscreen").hidden);
    };
    const page = await open(url, { width: 1000, height: 600 });
    const has = await page.evaluate(() => document.fullscreenEnabled);
    assert.strictEqual(await shownAfterMove(page), has);
    // Headless Firefox offers the API but refuses every request: the way there and back is
    // held where fullscreen works.
    if (has && engine !== "firefox") {
      const [x, y] = await page.evaluate(() => {
        const r = document.getElementById("fullscreen").getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2];
      });
      await page.mouse.click(x, y);
      await page.waitForFunction(() => document.fullscreenElement);
      await page.mouse.click(x, y);
      await page.waitForFunction(() => !document.fullscreenElement);
      // Left with the mouse on the button, WebKit tells of it with a pointermove of its own at
      // the same spot, as a move to where the mouse is does: once the button has hidden, such
      // a move leaves it hidden.
      await page.waitForFunction(() => document.getElementById("fullscreen").hidden);
      await page.evaluate(() => {
        window.moved = false;
        document.addEventListener("pointermove", () => { window.moved = true; }, { once: true });
      });
      await page.mouse.move(x, y);
      await page.waitForFunction(() => window.moved);
      await h.moreFrames(page, 2);
      assert.ok(await page.evaluate(() => document.getElementById("fullscreen").hidden),
                "shown again by a pointermove at the same spot");
    }
    const noApi = await serve(withScript(
        "Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });"));
    const without = await open(noApi.url, { width: 1000, height: 600 });
    assert.strictEqual(await shownAfterMove(without), false);
  });

  await t.test("says so when the download is damaged, and when WebAssembly is refused", async () => {
    const cases = [
      {
        name: "the WebAssembly file damaged",
        answer: (p) => (p.endsWith(".wasm") ?
          { type: "application/wasm", body: Buffer.from("\0asm garbage") } : null),
        says: /damaged/,
      },
      {
        name: "WebAssembly refused",
        answer: withScript("delete window.WebAssembly;"),
        says: /WebAssembly/,
      },
    ];
    const page = await pageAt(1);
    for (const c of cases) {
      await page.goto((await serve(c.answer)).url);
      await page.waitForFunction(() => !document.getElementById("message").hidden);
      const text = await page.evaluate(() => {
        const m = document.getElementById("message");
        return m.getClientRects().length > 0 && m.innerText;
      });
      assert.match(text, c.says, c.name);
    }
  });

  await t.test("a canvas at a fraction of a pixel is drawn in its own device pixels", async () => {
    const { url: still } = await serve(null, h.env("POMALUNE_STILL_SITE"));
    // WebKit's ratio is GTK's scale, a whole number; Firefox takes any.
    for (const dpr of engine === "webkit" ? [1, 2] : [1, 1.5, 2, 2.625]) {
      const page = await open(still, { width: 1100, height: 700, dpr });
      await page.evaluate(() => {
        const c = Module.canvas.style;
        c.position = "absolute";
        [c.left, c.top, c.width, c.height] = ["0.3px", "0.6px", "999.4px", "600.3px"];
      });
      let d;
      for (let tries = 0; tries < 50; tries++) {
        await h.moreFrames(page, 2);
        const { canvas } = await h.screenFit(page);
        const got = h.crop(await h.capture(page), canvas.x, canvas.y, canvas.w, canvas.h);
        d = h.differences(got, h.nativeFrame("title", canvas.w, canvas.h));
        if (d.count === 0) break;
      }
      assert.strictEqual(d.count, 0, `at ${dpr}: ${d.first.join("; ")}`);
    }
  });

  t.diagnostic(`${engine}: ${((Date.now() - started) / 1000).toFixed(1)} s`);
});
