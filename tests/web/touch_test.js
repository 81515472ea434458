// The page's touch controls, with fingers emulated over the DevTools protocol
// (Input.dispatchTouchEvent) at a phone's viewport upright and on its side and at a tablet's:
// where they show, playing the shipped game with them, and what the keys do under them, read
// off the probe game's per-tick keyboard state.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const h = require("./harness");

// Each with the least width of its LCD in CSS px when the page shows the close-up, and the
// largest share of black rows.
const views = [
  { name: "a phone upright", width: 390, height: 844, dpr: 3, bands: "below", lcd: 300, black: 0.35 },
  { name: "a phone on its side", width: 844, height: 390, dpr: 3, bands: "sides", lcd: 450 },
  { name: "a 4:3 tablet", width: 1024, height: 768, dpr: 2, bands: "below" },
];
// The LCD on the logical screen.
const lcd = [331, 250, 868, 555];
const names = ["Left", "Right", "Start"];

const open = (browser, url, v, touch = true) => h.openGame(browser, url, { ...v, touch });
const viewport = (v) => ({ width: v.width, height: v.height, deviceScaleFactor: v.dpr,
                           isMobile: true, hasTouch: true });

// The boxes, in CSS px, of the three buttons as a player finds them by their names, of the
// corner buttons when they show, of the picture (the whole device, or its close-up) as the
// canvas fits it and of the LCD in it; whether it is the close-up.
async function boxes(page) {
  const controls = {};
  for (const name of names) {
    const b = await page.$(`aria/${name}[role="button"]`);
    controls[name] = b && (await b.boundingBox());
  }
  const corners = await page.evaluate(() => ["fullscreen", "closeup"].map((id) => {
    const b = document.getElementById(id);
    return b.getClientRects().length ? b.getBoundingClientRect().toJSON() : null;
  }));
  const fit = await h.screenFit(page);
  return { controls, fullscreen: corners[0], closeUp: corners[1], device: h.boxOnPage(fit),
           lcd: h.boxOnPage(fit, lcd), shown: fit.shown };
}

const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width &&
                          a.y < b.y + b.height && b.y < a.y + a.height;
const centre = (b) => [b.x + b.width / 2, b.y + b.height / 2];

// The layout at the view `v`: each button at least 48 CSS px and on the page, none over the
// device or another, Left and Right in the side bands or Left, Start and Right below the
// device; the device as large as without the controls where the page has room for them.
function checkLayout(v, { controls, fullscreen, closeUp, device, shown }) {
  for (const name of names) {
    const b = controls[name];
    assert.ok(b, `${name} shows`);
    assert.ok(b.width >= 48 && b.height >= 48, `${name} is ${b.width} x ${b.height}`);
    assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.width <= v.width && b.y + b.height <= v.height,
              `${name} at ${JSON.stringify(b)} is on the page`);
  }
  const all = { ...controls, fullscreen, closeUp };
  for (const [name, b] of Object.entries(all)) {
    if (b) assert.ok(!overlap(b, device), `${name} over the device ${JSON.stringify(device)}`);
  }
  assert.ok(!overlap(controls.Left, controls.Right) && !overlap(controls.Left, controls.Start) &&
            !overlap(controls.Right, controls.Start), "the buttons apart");
  if (v.bands === "sides") {
    assert.ok(controls.Left.x + controls.Left.width <= device.x, "Left in the left band");
    assert.ok(controls.Right.x >= device.x + device.width, "Right in the right band");
  } else {
    for (const name of names) {
      assert.ok(controls[name].y >= device.y + device.height, `${name} below the device`);
    }
    assert.ok(centre(controls.Left)[0] < centre(controls.Start)[0] &&
              centre(controls.Start)[0] < centre(controls.Right)[0], "Left, Start, Right");
  }
  for (const [a, b] of [[fullscreen, closeUp], [fullscreen, controls.Start], [closeUp, controls.Start]]) {
    assert.ok(!a || !b || !overlap(a, b), `${JSON.stringify(a)} over ${JSON.stringify(b)}`);
  }
  if (shown) return;
  // Where the page leaves room enough, the device is as large as without the controls;
  // otherwise it keeps most of its size.
  const whole = h.fitScreen(v.width, v.height);
  const room = v.bands === "sides" ? whole.x >= 88 : v.height - whole.h >= 176;
  if (room) assert.ok(Math.abs(device.width - whole.w) < 1, `${device.width} of ${whole.w}`);
  else assert.ok(device.width >= 0.85 * whole.w, `${device.width} of ${whole.w}`);
}

test("the touch controls in the shipped page", async (t) => {
  const { browser, url } = await h.session(t, "POMALUNE_SITE");

  await t.test("a phone turned on its side and back lays the page out again", async () => {
    const page = await open(browser, url, views[0]);
    for (const v of [views[1], views[0]]) {
      await page.setViewport(viewport(v));
      await h.moreFrames(page, 2);
      checkLayout(v, await boxes(page));
    }
    await page.close();
  });

  for (const v of views) {
    await t.test(`${v.name}: shown only with touch, beside the device, never over it`, async () => {
      const mouse = await open(browser, url, v, false);
      const without = await boxes(mouse);
      await mouse.close();
      assert.deepStrictEqual(without.controls, { Left: null, Right: null, Start: null });

      const page = await open(browser, url, v);
      const b = await boxes(page);
      await page.close();
      checkLayout(v, b);
    });

    await t.test(`${v.name}: ${v.lcd ? `a close-up, its LCD ${v.lcd} px or more` : "the whole device"}`,
                 async () => {
      const page = await open(browser, url, v);
      const b = await boxes(page);
      const c = await h.capture(page);
      await page.close();
      assert.strictEqual(Boolean(b.shown), Boolean(v.lcd), JSON.stringify(b.shown));
      if (!v.lcd) return;
      assert.ok(b.lcd.width >= v.lcd, `the LCD is ${b.lcd.width} px wide`);
      assert.ok(b.closeUp, "the switch to the whole device shows");
      let black = 0;
      for (let y = 0; y < c.h; y++) {
        let any = false;
        for (let x = 0; x < c.w && !any; x++) any = c.at(x, y).slice(0, 3).some((n) => n > 0);
        black += !any;
      }
      if (v.black) assert.ok(black / c.h <= v.black, `${black} of ${c.h} rows black`);
    });

    await t.test(`${v.name}: Start starts; Right held 0.6 s reaches lane 4, Left lane 0`, async () => {
      const page = await open(browser, url, v);
      const { controls } = await boxes(page);
      const fingers = new h.Fingers(page);
      await fingers.press(1, centre(controls.Start));
      await fingers.lift(1);
      assert.strictEqual(await h.waitForLane(page, 2), 2);
      // Held for 36 ticks: the press moves one lane and the game's repeat the next, 17 ticks on.
      for (const [name, lane] of [["Right", 4], ["Left", 0]]) {
        const from = await page.evaluate(() => Module.ticks);
        await fingers.press(1, centre(controls[name]));
        await page.waitForFunction((n) => Module.ticks >= n, { timeout: 60000 }, from + 36);
        await fingers.lift(1);
        assert.strictEqual(await h.waitForLane(page, lane), lane, name);
      }
      await page.close();
    });
  }
});

test("the fullscreen button", async (t) => {
  const { browser, url } = await h.session(t, "POMALUNE_PROBE_SITE");

  await t.test("takes the page to fullscreen and back, and keeps the keyboard's focus", async () => {
    const page = await open(browser, url, views[0]);
    const finger = new h.Fingers(page);
    const states = [];
    // The page lays itself out again as the change of fullscreen is announced; its state is
    // read once the announcement has been handled.
    await page.evaluate(() => {
      window.changes = 0;
      document.addEventListener("fullscreenchange", () => setTimeout(() => changes++));
    });
    for (let i = 0; i < 2; i++) {
      const b = await (await page.$("#fullscreen")).boundingBox();
      await finger.press(1, centre(b));
      await finger.lift(1);
      await page.waitForFunction((n) => changes === n, { timeout: 60000 }, i + 1);
      states.push(await page.evaluate(() => ({
        full: Boolean(document.fullscreenElement),
        label: document.getElementById("fullscreen").getAttribute("aria-label"),
        focus: document.activeElement.id,
      })));
    }
    await page.close();
    assert.deepStrictEqual(states, [
      { full: true, label: "Leave fullscreen", focus: "screen" },
      { full: false, label: "Fullscreen", focus: "screen" },
    ]);
  });

  await t.test("with a mouse, shows for a while after it moves, where the device leaves room",
               async () => {
    const shown = [];
    for (const v of [{ width: 1000, height: 600, dpr: 1 }, { width: 1200, height: 896, dpr: 1 }]) {
      const page = await open(browser, url, v, false);
      const before = (await boxes(page)).fullscreen;
      await page.mouse.move(v.width / 2, v.height / 2);
      await page.mouse.move(v.width / 2 + 10, v.height / 2 + 10);
      const { fullscreen, device } = await boxes(page);
      shown.push(Boolean(fullscreen));
      if (fullscreen) {
        assert.ok(!overlap(fullscreen, device), `over the device: ${JSON.stringify(fullscreen)}`);
        await page.waitForFunction(() => document.getElementById("fullscreen").hidden,
                                   { timeout: 60000 });
      }
      await page.close();
      assert.strictEqual(before, null);
    }
    assert.deepStrictEqual(shown, [true, false], "at 1000 x 600, at 1200 x 896");
  });

  await t.test("is not shown where the browser has no fullscreen", async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(Document.prototype, "fullscreenEnabled", { get: () => false });
    });
    await page.setViewport(viewport(views[0]));
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.ticks >= 12, { timeout: 60000 });
    const facts = await page.evaluate(() => ({
      controls: !document.getElementById("controls").hidden,
      fullscreen: document.getElementById("fullscreen").getClientRects().length > 0,
    }));
    await page.close();
    assert.deepStrictEqual(facts, { controls: true, fullscreen: false });
  });
});

test("the keys under the touch controls", async (t) => {
  const { browser, url } = await h.session(t, "POMALUNE_PROBE_SITE");
  const page = await open(browser, url, views[1]);
  const { controls } = await boxes(page);
  const fingers = new h.Fingers(page);
  // Module.probe after `ticks` more ticks of the game.
  const after = async (ticks) => {
    const now = await page.evaluate(() => Module.probe.ticks);
    await page.waitForFunction((n) => Module.probe.ticks >= n, { timeout: 60000 }, now + ticks);
    return page.evaluate(() => ({ presses: [...Module.probe.presses], held: Module.probe.held }));
  };
  const presses = () => page.evaluate(() => [...Module.probe.presses]);

  await t.test("a screen that did not say it has touch shows them from its first touch", async () => {
    const v = views[1];
    const other = await open(browser, url, v, false);
    const before = (await boxes(other)).controls.Left;
    const finger = new h.Fingers(other);
    await finger.press(1, [v.width / 2, v.height / 2]);
    await finger.lift(1);
    const after = (await boxes(other)).controls.Left;
    await other.close();
    assert.strictEqual(before, null);
    assert.ok(after && after.width >= 48, JSON.stringify(after));
  });
  const plus = (a, b) => a.map((n, i) => n + b[i]);

  await t.test("a held button is one press of its key, held until the finger lifts", async () => {
    for (const [c, name] of names.entries()) {
      const before = await presses();
      await fingers.press(1, centre(controls[name]));
      const held = await after(40);
      await fingers.lift(1);
      const lifted = await after(3);
      const one = [0, 0, 0];
      one[c] = 1;
      assert.deepStrictEqual(held.presses, plus(before, one), name);
      assert.ok(held.held[c] >= 40, `${name} held ${held.held[c]} ticks`);
      assert.deepStrictEqual(lifted, { presses: plus(before, one), held: [0, 0, 0] }, name);
    }
  });

  await t.test("two fingers hold two keys, and each lets go of its own", async () => {
    await fingers.press(1, centre(controls.Left));
    await after(5);
    await fingers.press(2, centre(controls.Right));
    const both = await after(5);
    assert.ok(both.held[0] >= 10 && both.held[1] >= 5 && both.held[2] === 0, `${both.held}`);
    await fingers.lift(1);
    const right = await after(3);
    assert.ok(right.held[0] === 0 && right.held[1] >= 8, `${right.held}`);
    await fingers.lift(2);
    assert.deepStrictEqual((await after(3)).held, [0, 0, 0]);
  });

  await t.test("a finger that slides from Left onto Right holds Right", async () => {
    await fingers.press(1, centre(controls.Left));
    await after(3);
    await fingers.move(1, centre(controls.Right));
    const slid = await after(3);
    await fingers.lift(1);
    assert.ok(slid.held[0] === 0 && slid.held[1] > 0, `${slid.held}`);
  });

  await t.test("a cancelled touch, a lost focus or a hidden page lets go of every key", async () => {
    // The fingers that stay down through a lost focus or a hidden page lift afterwards.
    const liftBoth = async () => {
      await fingers.lift(1);
      await fingers.lift(2);
    };
    const ways = [
      { name: "touchcancel", letGo: () => fingers.cancel() },
      {
        name: "the focus lost",
        letGo: async () => {
          await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
          await after(3);
          await liftBoth();
        },
      },
      {
        name: "the page hidden",
        letGo: async () => {
          const other = await browser.newPage();
          await other.bringToFront();
          await page.waitForFunction(() => document.visibilityState === "hidden", { timeout: 60000 });
          await other.close();
          await page.bringToFront();
          await after(3);
          await liftBoth();
        },
      },
    ];
    for (const way of ways) {
      await fingers.press(1, centre(controls.Left));
      await fingers.press(2, centre(controls.Right));
      const held = await after(3);
      assert.ok(held.held[0] > 0 && held.held[1] > 0, `${way.name}: ${held.held}`);
      await way.letGo();
      assert.deepStrictEqual((await after(3)).held, [0, 0, 0], way.name);
      // And a new touch holds again.
      await fingers.press(1, centre(controls.Right));
      const again = await after(3);
      await fingers.lift(1);
      assert.ok(again.held[1] > 0, `${way.name}: ${again.held}`);
    }
  });
});
