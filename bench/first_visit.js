// A phone's first visit, for the benchmarks of the page: a fresh browser context, so that
// nothing comes from a cache, the HTTP cache off too and the CPU throttled before the page is
// asked for, then the page until the game's first frame (its performance mark "first-frame").
"use strict";

// Visits `url` at the view `v` ({ width, height, dpr, touch }, CSS px) with the CPU slowed
// `throttle` times. `before(page, cdp)` runs ahead of the navigation, `after(page, cdp)` once
// the first frame has come; its answer is the visit's.
async function firstVisit(browser, url, v, throttle, { before = async () => {}, after }) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: v.width, height: v.height, deviceScaleFactor: v.dpr,
                             isMobile: v.touch, hasTouch: v.touch });
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
    await before(page, cdp);
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => performance.getEntriesByName("first-frame").length > 0,
                               { timeout: 120000 });
    return await after(page, cdp);
  } finally {
    await context.close();
  }
}

module.exports = { firstVisit };
