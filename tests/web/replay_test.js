// A scripted game played in the page, a tick at a time, each frame painting only what changed:
// its last frame, fitted with the sharp filter and bilinear, is the native window's.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness");

// The script's ticks: 10 on the title, the tap of Space, 298 of play.
const Ticks = 309;

test("a scripted game ends on the native game's picture", async (t) => {
  const { browser, url } = await h.session(t, "POMALUNE_REPLAY_SITE");
  for (const c of [{ width: 1600, height: 1000, shows: "sharp" },
                   { width: 1000, height: 600, shows: "bilinear" }]) {
    await t.test(`${c.width} x ${c.height}, ${c.shows}`, async () => {
      const page = await h.openGame(browser, url, { ...c, ticks: Ticks });
      const got = await h.capture(page);
      await page.close();
      const d = h.differences(got, h.nativeFrame("play", c.width, c.height));
      assert.strictEqual(d.count, 0, d.first.join("; "));
    });
  }
});
