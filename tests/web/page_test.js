// The shipped page: what it is, its title screen against the native game's, playing it from
// the keyboard, the keys the page keeps to itself, and the message when the game cannot run.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness");

// Where the LCD lies on the 1200 x 896 screen (its picture changes from tick to tick).
const onLcd = (x, y) => x >= 330 && x < 870 && y >= 249 && y < 556;
const { laneShown, waitForLane } = h;

// Answers the page's requests for the file whose name ends with `ending` with `fail`. The
// service worker is bypassed: it may take the page over before the game is fetched, and its
// own requests would not be answered here.
async function failFile(page, ending, fail) {
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on("request", (r) => (new URL(r.url()).pathname.endsWith(ending) ? fail(r) : r.continue()));
}
const failWasm = (page, fail) => failFile(page, ".wasm", fail);

test("the shipped page", async (t) => {
  const { browser, url, requests } = await h.session(t, "POMALUNE_SITE");

  await t.test("is a plain folder of at most 1.5 MB, and fetches nothing from elsewhere", async () => {
    const dir = h.env("POMALUNE_SITE");
    // Beside each file that compresses lies its gzip copy, which a server may send instead.
    const all = fs.readdirSync(dir).sort();
    const files = all.filter((f) => !f.endsWith(".gz"));
    const bytes = files.reduce((sum, f) => sum + fs.statSync(path.join(dir, f)).size, 0);
    assert.deepStrictEqual(files, [
      "controls.js", "icon-192.png", "icon-512.png", "icon-maskable.png", "icon.png", "index.html",
      "manifest.webmanifest", "page.css", "page.js", "pomalune.js", "pomalune.wasm", "poster.png",
      "sw.js",
    ]);
    assert.deepStrictEqual(all.filter((f) => f.endsWith(".gz")),
                           files.filter((f) => !f.endsWith(".png")).map((f) => f + ".gz"));
    assert.ok(bytes <= 1500000, `${bytes} bytes`);
    const page = await browser.newPage();
    const fetched = [];
    page.on("request", (r) => fetched.push(r.url()));
    await page.goto(url, { waitUntil: "networkidle0" });
    await h.waitForFrames(page, 3);
    // The service worker fetches the rest for its cache, from the same server.
    const cached = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let tries = 0; tries < 1200; tries++) {
        const names = await caches.keys();
        if (names.length) {
          const keys = await (await caches.open(names[0])).keys();
          if (keys.length >= 9) return keys.map((r) => r.url);
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      return [];
    });
    await page.close();
    assert.deepStrictEqual([...fetched, ...cached].filter((u) => !u.startsWith(url)), []);
    const asked = new Set(requests.map((r) => r.slice(1).split("?")[0]));
    assert.deepStrictEqual([...asked].sort(), ["", ...files.filter((f) => f !== "index.html")]);
  });

  await t.test("has a maskable icon whose artwork fills the circle that every mask keeps", async () => {
    const icon = h.decodePng(fs.readFileSync(path.join(h.env("POMALUNE_SITE"), "icon-maskable.png")));
    // The artwork is whatever differs from the tile's corner; the circle is 40 % of the size.
    const tile = icon.at(0, 0);
    let far = 0;
    for (let y = 0; y < icon.h; y++) {
      for (let x = 0; x < icon.w; x++) {
        const p = icon.at(x, y);
        if (p.some((v, c) => Math.abs(v - tile[c]) > 8)) {
          far = Math.max(far, Math.hypot(x + 0.5 - icon.w / 2, y + 0.5 - icon.h / 2));
        }
      }
    }
    assert.ok(far <= 0.4 * icon.w && far >= 0.36 * icon.w, `the artwork reaches ${far} of ${icon.w}`);
  });

  await t.test("is titled Pomalune, black, with the game its only content and focus", async () => {
    const page = await h.openGame(browser, url);
    const facts = await page.evaluate(() => {
      // The heading is for a screen reader, and is not seen.
      const shown = [...document.body.querySelectorAll("*")].filter(
          (e) => e.tagName !== "SCRIPT" && !e.closest(".unseen") && e.getClientRects().length > 0);
      return {
        title: document.title,
        heading: document.querySelector("main h1").textContent,
        background: getComputedStyle(document.body).backgroundColor,
        shown: shown.map((e) => e.id),
        focus: document.activeElement.id,
        scrolls: document.documentElement.scrollHeight > innerHeight,
      };
    });
    await page.close();
    assert.deepStrictEqual(facts, {
      title: "Pomalune", heading: "Pomalune", background: "rgb(0, 0, 0)", shown: ["screen"],
      focus: "screen",
      scrolls: false,
    });
  });

  // The game is fetched once the picture of the device has painted; the page waits a second
  // at most for that. Here that second never ends, so only the paint can start the game: at a
  // desktop's window, where the whole device fills it, and at a phone's close-up.
  await t.test("starts the game once its picture has painted, at every view", async () => {
    const views = [
      { width: 1200, height: 896 },
      { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    ];
    for (const view of views) {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(() => {
        const setTimeout = window.setTimeout;
        window.setTimeout = (f, ms, ...rest) => (ms >= 1000 ? 0 : setTimeout(f, ms, ...rest));
      });
      await page.setViewport(view);
      await page.goto(url);
      const started = await page.waitForFunction(() => window.Module && Module.frames >= 1,
                                                 { timeout: 30000 }).then(() => true, () => false);
      await page.close();
      assert.ok(started, `no frame at ${view.width} x ${view.height}`);
    }
  });

  await t.test("at 1200 x 896 shows the native title screen outside the LCD", async () => {
    const page = await h.openGame(browser, url);
    const got = await h.capture(page);
    await page.close();
    const d = h.differences(got, h.nativeFrame("title", 1200, 896), (x, y) => !onLcd(x, y));
    assert.strictEqual(d.count, 0, d.first.join("; "));
    assert.strictEqual(laneShown(got), -1, "a rider in every lane");
  });

  await t.test("Space starts a game; taps and a held arrow steer", async () => {
    const page = await h.openGame(browser, url);
    await page.keyboard.press("Space");
    assert.strictEqual(await waitForLane(page, 2), 2);
    await page.keyboard.press("ArrowLeft");
    await h.moreFrames(page, 2);
    await page.keyboard.press("ArrowLeft");
    assert.strictEqual(await waitForLane(page, 0), 0);
    // Held, the arrow repeats: from lane 0 it carries the scooter across the road.
    await page.keyboard.down("ArrowRight");
    assert.strictEqual(await waitForLane(page, 4), 4);
    await page.keyboard.up("ArrowRight");
    await page.close();
  });

  await t.test("keeps the keys that scroll or press to the game", async () => {
    const page = await h.openGame(browser, url);
    await page.evaluate(() => {
      window.cancelled = {};
      window.addEventListener("keydown", (e) => {
        cancelled[(e.ctrlKey ? "Control+" : "") + e.code] = e.defaultPrevented;
      });
    });
    for (const key of ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Space", "Enter",
                       "PageDown", "KeyZ", "F2"]) {
      await page.keyboard.press(key);
    }
    await page.keyboard.down("Control");
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.up("Control");
    const cancelled = await page.evaluate(() => window.cancelled);
    const scrolled = await page.evaluate(() => scrollX + scrollY);
    await page.close();
    assert.deepStrictEqual(cancelled, {
      ArrowUp: true, ArrowDown: true, ArrowLeft: true, ArrowRight: true, Space: true, Enter: true,
      PageDown: true, KeyZ: false, F2: false, "Control+ControlLeft": false,
      "Control+ArrowLeft": false,
    });
    assert.strictEqual(scrolled, 0);
  });

  // Each in a browser context of its own, as on a first visit: no service worker yet, nothing
  // cached.
  async function message(prepare, pageUrl = url) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1200, height: 896 });
    await prepare(page);
    await page.goto(pageUrl, { waitUntil: "load" });
    await page.waitForFunction(() => !document.getElementById("message").hidden,
                               { timeout: 60000 });
    const text = await page.$eval("#message", (m) => m.getClientRects().length > 0 && m.innerText);
    await context.close();
    return text;
  }

  await t.test("says so when the game cannot run", async () => {
    const cases = [
      {
        name: "no WebAssembly",
        prepare: (page) => page.evaluateOnNewDocument(() => { delete window.WebAssembly; }),
        says: /needs a browser that runs WebAssembly\. Open this page in a current version/,
      },
      {
        // As a policy or a setting that turns WebAssembly off: every compilation refused.
        name: "WebAssembly refused",
        prepare: (page) => page.evaluateOnNewDocument(() => {
          const refuse = () => Promise.reject(new WebAssembly.CompileError("refused to compile"));
          WebAssembly.instantiate = refuse;
          WebAssembly.instantiateStreaming = refuse;
        }),
        says: /^Pomalune cannot run here: this browser refuses to run WebAssembly.*Allow WebAssembly for this site, or open the page in another browser\.$/,
      },
      {
        // A server's policy that allows the page's scripts but no WebAssembly.
        name: "WebAssembly refused by the server's policy",
        prepare: (page) => failFile(page, "/", async (r) => {
          const body = fs.readFileSync(path.join(h.env("POMALUNE_SITE"), "index.html"));
          r.respond({ status: 200, contentType: "text/html", body,
                      headers: { "Content-Security-Policy": "script-src 'self'" } });
        }),
        says: /^Pomalune cannot run here: this browser refuses to run WebAssembly/,
      },
      {
        name: "the WebAssembly file missing",
        prepare: (page) => failWasm(page, (r) => r.respond({ status: 404, body: "" })),
        says: /failed to load: .*could not be downloaded.*reload the page/i,
      },
      {
        name: "the network failing",
        prepare: (page) => failWasm(page, (r) => r.abort()),
        says: /failed to load: .*could not be downloaded.*reload the page/i,
      },
      {
        name: "the game's script missing",
        prepare: (page) => failFile(page, "/pomalune.js", (r) => r.respond({ status: 404, body: "" })),
        says: /failed to load: pomalune\.js could not be downloaded.*reload the page/i,
      },
      {
        name: "the WebAssembly file damaged",
        prepare: (page) => failWasm(page, (r) => r.respond({
          status: 200, contentType: "application/wasm", body: Buffer.from("\0asm garbage"),
        })),
        says: /failed to load: the download was damaged\. Reload the page/,
      },
    ];
    for (const c of cases) {
      const said = await message(c.prepare);
      assert.match(said, c.says, c.name);
      if (c.name.startsWith("WebAssembly refused")) assert.doesNotMatch(said, /download|connection/i, c.name);
    }
  });

  await t.test("without JavaScript, says so where it is seen, in the LCD's colours", async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.setJavaScriptEnabled(false);
    await page.goto(url, { waitUntil: "load" });
    const seen = await page.$eval("#noscript", (p) => {
      const r = p.getBoundingClientRect();
      const s = getComputedStyle(p);
      return { text: p.innerText, color: s.color, background: s.backgroundColor,
               inside: r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth };
    });
    await page.close();
    assert.match(seen.text, /needs JavaScript.*turn JavaScript on/s);
    assert.deepStrictEqual([seen.inside, seen.color, seen.background],
                           [true, "rgb(26, 28, 44)", "rgb(191, 194, 163)"]);
  });

  await t.test("says so when its script is damaged", async () => {
    const whole = fs.readFileSync(path.join(h.env("POMALUNE_SITE"), "pomalune.js"));
    // Bytes that are no script, the same on every run.
    const garbage = Buffer.alloc(30000, 0).map((_, i) => (i * 7919 + 13) % 251);
    const cases = [
      { name: "cut short at 30,000 bytes", script: whole.subarray(0, 30000) },
      { name: "garbage", script: garbage },
      { name: "a script that throws as it runs", script: Buffer.from("nosuchfunction();") },
      { name: "a script that is not the game", script: Buffer.from("var nothing = 1;") },
      { name: "empty", script: Buffer.alloc(0) },
    ];
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pomalune-damaged-"));
    t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
    fs.cpSync(h.env("POMALUNE_SITE"), dir, { recursive: true });
    const site = await h.serve(dir);
    t.after(() => site.close());
    for (const c of cases) {
      fs.writeFileSync(path.join(dir, "pomalune.js"), c.script);
      assert.match(await message(() => {}, site.url),
                   /^Pomalune failed to load: the download was damaged\. Reload the page/, c.name);
    }
  });

  await t.test("when the game stops, says why once, and its log line goes to the console", async () => {
    const page = await h.openGame(browser, url);
    const logged = [];
    page.on("console", (m) => logged.push(m.text()));
    // As the game stops: its stamped line on standard error, then the reason for the page.
    await page.evaluate(() => {
      Module.printErr("2026/12/25 07:00:00 out of memory making the game");
      Module.onStop("out of memory making the game");
      Module.onStop("a later reason");
    });
    const text = await page.$eval("#message", (m) => m.getClientRects().length > 0 && m.innerText);
    await page.close();
    assert.strictEqual(text,
                       "Pomalune stopped: out of memory making the game. Reload the page to play again.");
    assert.ok(logged.includes("2026/12/25 07:00:00 out of memory making the game"), logged.join("; "));
  });
});
