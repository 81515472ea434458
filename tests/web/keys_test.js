// The keyboard in the page, through the window tests' probe game: it moves a block one lane
// per press of an arrow (left or right) and shows a block while Right is held.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness");

// The probe's picture at 1200 x 896 (tests/window/probe_picture.h).
const laneX = (lane) => 75 + lane * 220;
const white = (p) => p[0] === 255 && p[1] === 255 && p[2] === 255;

async function shown(page) {
  const c = await h.capture(page);
  let lane = -1;
  for (let l = 0; l < 5; l++) {
    if (white(c.at(laneX(l) + 75, 750))) lane = l;
  }
  return { lane, held: white(c.at(1140, 120)) };
}

// Waits until the probe shows what `want` accepts; gives what it showed last.
async function waitFor(page, want) {
  let last;
  for (let i = 0; i < 200; i++) {
    last = await shown(page);
    if (want(last)) return last;
    await h.moreFrames(page, 2);
  }
  return last;
}

test("the probe's keys in the page", async (t) => {
  const { browser, url } = await h.session(t, "POMALUNE_PROBE_SITE");
  const page = await h.openGame(browser, url);
  assert.deepStrictEqual(await shown(page), { lane: 2, held: false });

  await t.test("a tap between two ticks moves one lane", async () => {
    await page.keyboard.press("ArrowRight");
    assert.strictEqual((await waitFor(page, (s) => s.lane !== 2)).lane, 3);
  });

  await t.test("the browser's own key repeat adds no press", async () => {
    await page.keyboard.down("ArrowLeft");
    for (let i = 0; i < 20; i++) await page.keyboard.down("ArrowLeft");  // repeats
    await h.moreFrames(page, 3);
    await page.keyboard.up("ArrowLeft");
    await h.moreFrames(page, 3);
    assert.strictEqual((await shown(page)).lane, 2);
  });

  await t.test("a held key shows as held until it is let go", async () => {
    await page.keyboard.down("ArrowRight");
    assert.deepStrictEqual(await waitFor(page, (s) => s.held), { lane: 3, held: true });
    await page.keyboard.up("ArrowRight");
    assert.deepStrictEqual(await waitFor(page, (s) => !s.held), { lane: 3, held: false });
  });

  await t.test("leaving the page lets go of every key; coming back runs no burst", async () => {
    await page.keyboard.down("ArrowRight");
    assert.ok((await waitFor(page, (s) => s.held)).held);
    // Another tab in front for a while, and back: the key never came up, yet the game let
    // go of it; and the time away is forgiven, not caught up with two seconds of ticks.
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden", { timeout: 60000 });
    await page.evaluate(() => { Module.mostTicks = 0; });
    await new Promise((resolve) => setTimeout(resolve, 2000));
    await other.close();
    await page.bringToFront();
    await h.moreFrames(page, 3);
    // A frame runs at most the 5 ticks that the loop catches up with; 2 s would be 120.
    const most = await page.evaluate(() => Module.mostTicks);
    assert.ok(most >= 1 && most <= 5, `a frame ran ${most} ticks`);
    assert.deepStrictEqual(await waitFor(page, (s) => !s.held), { lane: 4, held: false });
    await page.keyboard.up("ArrowRight");
  });
});
