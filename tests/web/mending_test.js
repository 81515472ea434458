// The page mends a damaged download: a first visit that got a file cut short plays once the
// server sends it whole, after at most two ordinary reloads; a file damaged in the service
// worker's cache is fetched again on the next reload; and a file that comes damaged however
// often it is asked for is never kept, and the page says the download was damaged; a new build
// that comes damaged leaves the old one to play offline. The server
// gives the files the cache lifetimes that scripts/web gives, so that the browser's own cache
// keeps what a poor connection delivered, as it would.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness");

const site = h.env("POMALUNE_SITE");

// What the page shows once it has loaded: "playing", or the message it stopped with.
async function outcome(page) {
  await page.waitForFunction(
      () => !document.getElementById("message").hidden || (window.Module && Module.ticks >= 12),
      { timeout: 60000 });
  return page.evaluate(() => {
    const message = document.getElementById("message");
    return message.hidden ? "playing" : message.innerText;
  });
}

// The bytes that the page's service worker keeps of `name`, or null when it keeps none.
async function keptBytes(page, name) {
  const kept = await page.evaluate(async (name) => {
    for (const cacheName of await caches.keys()) {
      const response = await (await caches.open(cacheName)).match(new URL(name, location.href));
      if (response) return [...new Uint8Array(await response.arrayBuffer())];
    }
    return null;
  }, name);
  return kept && Buffer.from(kept);
}

// The server's count of requests for `name`.
const asked = (server, name) =>
  server.requests.filter((r) => r.split("?")[0] === "/" + name).length;

test("a damaged download", async (t) => {
  const server = await h.serve(site, 0, { lifetimes: true });
  const browser = await h.launch();
  t.after(async () => {
    await browser.close();
    await server.close();
  });

  // A page opened in `context`.
  async function open(context) {
    const page = await context.newPage();
    await page.setViewport({ width: 1200, height: 896 });
    await page.goto(server.url, { waitUntil: "load" });
    return page;
  }

  // A page in a browser context of its own, closed when the test `st` ends, as a first visit:
  // no worker yet, nothing cached.
  async function firstVisit(st) {
    const context = await browser.createBrowserContext();
    st.after(() => context.close());
    return open(context);
  }

  // A page whose worker has taken it over with every file kept.
  async function visited(st) {
    const page = await firstVisit(st);
    await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 60000 });
    assert.strictEqual(await outcome(page), "playing");
    return page;
  }

  for (const name of ["pomalune.wasm", "pomalune.js"]) {
    await t.test(`${name} cut short on a first visit: plays within two reloads once it comes whole`,
                 async (st) => {
      const whole = fs.readFileSync(path.join(site, name));
      server.cutShort.add(name);
      const before = asked(server, name);
      const page = await firstVisit(st);
      assert.match(await outcome(page), /damaged/);
      // The page asked for it, and the worker twice; the worker took over without it.
      await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 60000 });
      const times = asked(server, name) - before;
      assert.ok(times >= 3, `${name} asked ${times} times`);
      assert.strictEqual(await keptBytes(page, name), null);
      server.cutShort.delete(name);
      let reloads = 0;
      let shown;
      while (reloads < 2 && shown !== "playing") {
        // A player reloads a page that said the download was damaged, at a player's pace: by
        // then the worker that the page starts as it loads has taken over.
        if (reloads > 0) {
          await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 60000 });
        }
        await page.reload({ waitUntil: "load" });
        reloads++;
        shown = await outcome(page);
      }
      assert.strictEqual(shown, "playing", `after ${reloads} reloads`);
      st.diagnostic(`plays after ${reloads} reload${reloads === 1 ? "" : "s"}`);
      await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 60000 });
      assert.ok(whole.equals(await keptBytes(page, name)), `${name} kept whole`);
    });
  }

  await t.test("a page opened with files damaged in the worker's cache fetches them again",
               async (st) => {
    let page = await visited(st);
    const names = ["pomalune.wasm", "pomalune.js", "controls.js"];
    for (const name of names) {
      const whole = fs.readFileSync(path.join(site, name));
      const half = [...whole.subarray(0, whole.length >> 1)];
      await page.evaluate(async (name, half) => {
        const cache = await caches.open((await caches.keys())[0]);
        await cache.put(new URL(name, location.href), new Response(new Uint8Array(half)));
      }, name, half);
    }
    // Opened afresh: a page that is reloaded may take its scripts from the browser's memory.
    const context = page.browserContext();
    await page.close();
    page = await open(context);
    assert.strictEqual(await outcome(page), "playing");
    for (const name of names) {
      const whole = fs.readFileSync(path.join(site, name));
      assert.ok(whole.equals(await keptBytes(page, name)), `${name} kept whole`);
    }
  });

  await t.test("a file that keeps coming damaged is not kept, and the page says so", async (st) => {
    const page = await visited(st);
    await page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      await cache.delete(new URL("pomalune.wasm", location.href));
    });
    server.cutShort.add("pomalune.wasm");
    st.after(() => server.cutShort.delete("pomalune.wasm"));
    await page.reload({ waitUntil: "load" });
    assert.match(await outcome(page), /damaged/);
    assert.strictEqual(await keptBytes(page, "pomalune.wasm"), null);
    server.cutShort.delete("pomalune.wasm");
    await page.reload({ waitUntil: "load" });
    assert.strictEqual(await outcome(page), "playing");
  });

  await t.test("a new build that comes damaged leaves the old one to play offline", async (st) => {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), "pomalune-host-"));
    st.after(() => fs.rmSync(root, { recursive: true, force: true }));
    fs.cpSync(site, root, { recursive: true });
    const host = await h.serve(root, 0, { lifetimes: true });
    st.after(() => host.close());
    const context = await browser.createBrowserContext();
    st.after(() => context.close());
    const page = await context.newPage();
    await page.goto(host.url, { waitUntil: "load" });
    await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 60000 });
    assert.strictEqual(await outcome(page), "playing");
    const old = await page.evaluate(() => document.querySelector('meta[name="pomalune-build"]').content);
    // Another build (the title held still) published, its WebAssembly cut short on the way.
    fs.cpSync(h.env("POMALUNE_STILL_SITE"), root, { recursive: true });
    host.cutShort.add("pomalune.wasm");
    const before = asked(host, "pomalune.wasm");
    await page.reload({ waitUntil: "load" });
    assert.match(await outcome(page), /damaged/);
    assert.notStrictEqual(await page.evaluate(() => document.querySelector('meta[name="pomalune-build"]').content), old);
    // The new build's worker asks twice, and is not installed.
    for (let i = 0; i < 600 && asked(host, "pomalune.wasm") - before < 3; i++) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.ok(asked(host, "pomalune.wasm") - before >= 3);
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration && !registration.installing && !registration.waiting;
    }, { timeout: 60000, polling: 100 });
    await host.close();
    await page.reload({ waitUntil: "load" });
    assert.strictEqual(await outcome(page), "playing");
    assert.strictEqual(await page.evaluate(() => document.querySelector('meta[name="pomalune-build"]').content), old);
  });
});
