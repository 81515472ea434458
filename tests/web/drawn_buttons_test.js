// The device's own drawn buttons in the page: a tap of a finger, or a click of the mouse, on
// the drawn START button, the red button or the LCD starts a game, hit through the same fit
// as the picture at every viewport and pixel ratio; a tap beside them does nothing. A phone
// shows them once the player switches from the close-up to the whole device; in the close-up,
// a tap on the LCD starts a game.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness");

const views = [
  { name: "a phone upright", width: 390, height: 844, dpr: 3, touch: true, closeUp: true },
  { name: "a phone on its side", width: 844, height: 390, dpr: 3, touch: true, closeUp: true },
  { name: "a 4:3 tablet", width: 1024, height: 768, dpr: 2, touch: true },
  { name: "a desktop browser", width: 1280, height: 720, dpr: 1, touch: false },
];
// Points of the 1200 x 896 logical screen.
const points = {
  "the drawn START button": [88, 712],
  "the red button": [1044, 705],
  "the LCD": [600, 400],
  "the casing beside the buttons": [600, 760],
};

async function press(page, view, at) {
  const [x, y] = h.onPage(await h.screenFit(page), ...at);
  if (view.touch) {
    const fingers = new h.Fingers(page);
    await fingers.press(1, [x, y]);
    await h.moreFrames(page, 3);
    await fingers.lift(1);
  } else {
    await page.mouse.click(x, y);
  }
}

test("the device's drawn buttons in the page", async (t) => {
  const { browser, url } = await h.session(t, "POMALUNE_SITE");
  for (const v of views) {
    for (const [name, at] of Object.entries(points)) {
      const starts = name !== "the casing beside the buttons";
      await t.test(`${v.name}: ${name} ${starts ? "starts a game" : "does nothing"}`, async () => {
        const page = await h.openGame(browser, url, v);
        if (v.closeUp) {
          assert.ok((await h.screenFit(page)).shown, "the close-up first");
          await page.click('aria/Whole device[role="button"]');
          await h.moreFrames(page, 2);
          assert.strictEqual((await h.screenFit(page)).shown, null, "then the whole device");
        }
        await press(page, v, at);
        if (starts) {
          assert.strictEqual(await h.waitForLane(page, 2), 2);
        } else {
          await h.moreFrames(page, 30);
          assert.strictEqual(h.laneShown(await h.capture(page), await h.screenFit(page)), -1);
        }
        await page.close();
      });
    }
    if (v.closeUp) {
      await t.test(`${v.name}: the LCD in the close-up starts a game`, async () => {
        const page = await h.openGame(browser, url, v);
        await press(page, v, points["the LCD"]);
        assert.strictEqual(await h.waitForLane(page, 2), 2);
        await page.close();
      });
    }
  }
});
