// The page's memory does not follow its canvas: the canvas's backing store is capped at 8192
// pixels a side (the browser scales it beyond), the canvas is painted from a small buffer a
// band at a time, and WebAssembly's memory stays where it started whatever the size; after
// the largest canvas and back the game ticks on at its own rate.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness");

const MiB = 1 << 20;
const sizes = [
  { width: 800, height: 600, dpr: 1, canvas: [800, 600] },
  { width: 4000, height: 3000, dpr: 2, canvas: [8000, 6000] },
  { width: 16000, height: 16000, dpr: 1, canvas: [8192, 8192] },
  { width: 800, height: 600, dpr: 1, canvas: [800, 600] },
];

test("the page's memory at every canvas size", async (t) => {
  const { browser, url } = await h.session(t, "POMALUNE_SITE");
  const page = await h.openGame(browser, url, { width: 800, height: 600 });
  const state = () => page.evaluate(() => ({
    memory: Module.HEAPU8.length,
    canvas: [Module.canvas.width, Module.canvas.height],
    ticks: Module.ticks,
    at: performance.now(),
  }));
  for (const s of sizes) {
    await t.test(`${s.width} x ${s.height} at ${s.dpr}`, async () => {
      await page.setViewport({ width: s.width, height: s.height, deviceScaleFactor: s.dpr });
      await h.moreFrames(page, 5);
      const now = await state();
      assert.deepStrictEqual(now.canvas, s.canvas);
      assert.ok(now.memory <= 64 * MiB, `${now.memory / MiB} MiB of WebAssembly memory`);
    });
  }
  await t.test("back at 800 x 600 the game ticks on at its rate", async () => {
    const before = await state();
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const after = await state();
    // Judged on the page's own clock: 60 a second, with room for a loaded machine's frames.
    const rate = (after.ticks - before.ticks) / ((after.at - before.at) / 1000);
    assert.ok(rate >= 45 && rate <= 65, `${rate} ticks a second`);
  });
});
