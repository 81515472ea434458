// A gamepad in the page, through the Gamepad API's standard mapping with navigator.getGamepads
// stubbed before the game loads: A starts a game, the d-pad and the left stick steer with the
// game's repeat, held is held, and a pad unplugged lets go.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness");

// The stub: window.pad.set(index, {buttons, axes}) plugs a pad in (or changes what it holds),
// window.pad.unplug(index) takes it away.
function stubGamepads() {
  const pads = [];
  const make = (index, held) => ({
    id: "stub pad", index, connected: true, mapping: "standard", timestamp: performance.now(),
    axes: held.axes || [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, (_, i) => {
      const on = (held.buttons || []).includes(i);
      return { pressed: on, touched: on, value: on ? 1 : 0 };
    }),
  });
  window.pad = {
    set: (index, held) => { pads[index] = make(index, held); },
    unplug: (index) => { pads[index] = null; },
  };
  navigator.getGamepads = () => pads.slice();
}

// The standard mapping's buttons that the tests press.
const South = 0, Right = 15;

// The game at `url` in a page whose gamepads are the stub's, once it has run a few ticks.
async function openWithPads(browser, url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(stubGamepads);
  await page.setViewport({ width: 1200, height: 896 });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.ticks >= 12, { timeout: 60000 });
  return page;
}

test("a gamepad in the page", async (t) => {
  const { browser, url } = await h.session(t, "POMALUNE_SITE");
  const page = await openWithPads(browser, url);
  const hold = (held, index = 0) => page.evaluate((i, held) => window.pad.set(i, held), index, held);

  await t.test("A starts a game", async () => {
    await hold({ buttons: [South] });
    await h.moreFrames(page, 3);
    await hold({});
    assert.strictEqual(await h.waitForLane(page, 2), 2);
  });

  await t.test("a tap of the d-pad moves one lane", async () => {
    await hold({ buttons: [Right] });
    await h.moreFrames(page, 2);
    await hold({});
    assert.strictEqual(await h.waitForLane(page, 3), 3);
  });

  await t.test("the stick held left goes to the road's edge by the game's repeat", async () => {
    await hold({ axes: [-1, 0, 0, 0] });
    assert.strictEqual(await h.waitForLane(page, 0), 0);
    await hold({});
  });

  await page.close();
});

// The probe game shows a block while Right is held (tests/window/probe_picture.h).
const heldShown = async (page) => {
  const p = (await h.capture(page)).at(1140, 120);
  return p[0] === 255 && p[1] === 255 && p[2] === 255;
};

async function waitForHeld(page, want) {
  for (let i = 0; i < 100; i++) {
    if ((await heldShown(page)) === want) return want;
    await h.moreFrames(page, 2);
  }
  return !want;
}

test("pads each hold their keys, and an unplugged pad lets go", async (t) => {
  const { browser, url } = await h.session(t, "POMALUNE_PROBE_SITE");
  const page = await openWithPads(browser, url);
  const hold = (held, index) => page.evaluate((i, held) => window.pad.set(i, held), index, held);

  await hold({ buttons: [Right] }, 0);
  await hold({ buttons: [Right] }, 1);
  assert.strictEqual(await waitForHeld(page, true), true);
  await hold({}, 0);
  await h.moreFrames(page, 5);
  assert.strictEqual(await heldShown(page), true, "the second pad still holds Right");
  await page.evaluate(() => window.pad.unplug(1));
  assert.strictEqual(await waitForHeld(page, false), false, "unplugged, it let go");
  await page.close();
});
