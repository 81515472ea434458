// The title held still, fitted into viewports of three shapes and at two device pixel ratios,
// one page resized from each to the next as a window is: every device pixel, bars included,
// as the native game's window of that size shows it, with the filter its scale calls for. On
// a phone's touch screen, the close-up is the native game's rescale of the same rectangle.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness");

const cases = [
  // width x height in CSS pixels, device pixels per CSS pixel, and what the fit comes to.
  { width: 1200, height: 896, dpr: 1, shows: "the screen pixel for pixel" },
  { width: 1000, height: 600, dpr: 1, shows: "bilinear below 1, bars left and right" },
  { width: 1200, height: 1200, dpr: 1, shows: "a whole scale of 1, bars above and below" },
  { width: 1600, height: 1000, dpr: 1, shows: "the sharp filter at 1.116" },
  { width: 2400, height: 1792, dpr: 1, shows: "nearest at a whole scale of 2" },
  { width: 600, height: 448, dpr: 2, shows: "the screen pixel for pixel in device pixels" },
  { width: 1000, height: 600, dpr: 2, shows: "the sharp filter at 1.339 with bars" },
];

test("the fitted title is the native window's, device pixel for device pixel", async (t) => {
  const { browser, url } = await h.session(t, "POMALUNE_STILL_SITE");
  const page = await h.openGame(browser, url, cases[0]);
  for (const c of cases) {
    await t.test(`${c.width} x ${c.height} at ${c.dpr}: ${c.shows}`, async () => {
      await page.setViewport({ width: c.width, height: c.height, deviceScaleFactor: c.dpr });
      const want = h.nativeFrame("title", c.width * c.dpr, c.height * c.dpr);
      // The page refits at its next frames; until then it may show the last size's picture.
      let d;
      for (let tries = 0; tries < 50; tries++) {
        await h.moreFrames(page, 2);
        d = h.differences(await h.capture(page), want);
        if (d.count === 0) break;
      }
      assert.strictEqual(d.count, 0, d.first.join("; "));
    });
  }

  await t.test("a canvas that the browser blanked is painted whole again", async () => {
    // The still title changes nothing from frame to frame: only a whole repaint brings it back.
    await page.evaluate(() => {
      const c = Module.canvas;
      c.getContext("2d").clearRect(0, 0, c.width, c.height);
      c.dispatchEvent(new Event("contextrestored"));
    });
    await h.moreFrames(page, 2);
    const last = cases[cases.length - 1];
    const d = h.differences(await h.capture(page),
                            h.nativeFrame("title", last.width * last.dpr, last.height * last.dpr));
    assert.strictEqual(d.count, 0, d.first.join("; "));
  });
});

test("a phone's close-up is the native rescale of its rectangle, device pixel for device pixel",
     async (t) => {
  const { browser, url } = await h.session(t, "POMALUNE_STILL_SITE");
  for (const v of [{ width: 390, height: 844, dpr: 3 }, { width: 844, height: 390, dpr: 3 },
                   { width: 360, height: 640, dpr: 2 }]) {
    await t.test(`${v.width} x ${v.height} at ${v.dpr}`, async () => {
      const page = await h.openGame(browser, url, { ...v, touch: true });
      const fit = await h.screenFit(page);
      assert.ok(fit.shown, "a close-up");
      const { got, want } = await h.canvasAndNative(page, "title", fit);
      // The canvas's picture, without the bars and the corner buttons over its casing, in the
      // canvas's device pixels.
      const [x0, y0, x1, y1] = fit.shown.map((v, i) => v * fit.scale + (i % 2 ? fit.y - fit.canvas.y : fit.x - fit.canvas.x));
      const corners = await page.$$eval(".corner", (bs) => bs.filter((b) => !b.hidden)
          .map((b) => b.getBoundingClientRect().toJSON()));
      const r = fit.ratio;
      const covered = (x, y) => corners.some((b) =>
        x + fit.canvas.x >= b.x * r - 1 && x + fit.canvas.x < (b.x + b.width) * r + 1 &&
        y + fit.canvas.y >= b.y * r - 1 && y + fit.canvas.y < (b.y + b.height) * r + 1);
      const d = h.differences(got, want, (x, y) => x >= x0 && x < x1 - 1 && y >= y0 && y < y1 - 1 &&
                                                    !covered(x, y));
      await page.close();
      assert.strictEqual(d.count, 0, d.first.join("; "));
    });
  }
});
