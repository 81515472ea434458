// What the browser tests share: a static server for a site folder, headless Chromium driven
// through puppeteer-core, the fit of the game's screen into the page, PNG pictures as RGBA
// pixels, and the native game's own pictures of the same frames, drawn by the desktop build's
// screenshot tool.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const png = require("../../web/png");

// Debian's Chromium, unless CHROME_PATH names another.
const Chromium = process.env.CHROME_PATH || "/usr/bin/chromium";

// The game's logical screen, which the page fits into the canvas keeping its proportions.
const ScreenW = 1200, ScreenH = 896;

function env(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (the web preset's ctest sets it)`);
  return value;
}

// Serves the files of `dir` at a free port of the loopback address, or at `port`; `requests`
// lists the paths asked for, in order. The files named in `cutShort` are sent cut to half
// their bytes with status 200, as a poor connection may deliver them. `answer(path)` may
// answer a path in place of the folder, with { status, type, body }, or leave it to the folder
// with nothing. Nothing is cached, unless `lifetimes` gives each file the lifetime scripts/web
// does: a year for what is asked for under a build's name.
async function serve(dir, port = 0, { lifetimes = false, answer = () => null } = {}) {
  const types = {
    ".html": "text/html", ".css": "text/css", ".js": "text/javascript", ".wasm": "application/wasm",
    ".png": "image/png", ".webmanifest": "application/manifest+json",
  };
  const root = path.resolve(dir);
  const requests = [];
  const cutShort = new Set();
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    requests.push(url.pathname + url.search);
    const own = answer && answer(url.pathname);
    if (own) {
      res.writeHead(own.status || 200, { "Content-Type": own.type || "application/octet-stream",
                                         "Cache-Control": "no-store" }).end(own.body);
      return;
    }
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (url.pathname.endsWith("/")) file = path.join(file, "index.html");
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      const type = types[path.extname(file)] || "application/octet-stream";
      const forever = lifetimes && /^\?[0-9a-f]{16}$/.test(url.search);
      const cache = !lifetimes ? "no-store" : forever ? "max-age=31536000, immutable" : "no-cache";
      const sent = cutShort.has(path.basename(file)) ? data.subarray(0, data.length >> 1) : data;
      res.writeHead(200, { "Content-Type": type, "Cache-Control": cache }).end(sent);
    });
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    cutShort,
    // Closed, it drops the connections the browser keeps open too: nothing answers any more.
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// Why a browser did not start, in one line: its first line that says anything, after `what`.
function notStarted(what, err) {
  const lines = String(err && err.message || err).split("\n").map((l) => l.trim())
      .filter((l) => l && !/^TROUBLESHOOTING\b/.test(l));
  const why = lines.slice(0, 3).join(" ").replace(/\s+/g, " ").replace(/ stderr:$/, "");
  const e = new Error(`${what} did not start: ${why.slice(0, 300)}`);
  e.stack = e.message;
  return e;
}

// Headless Chromium with a fresh profile; the sandbox is off only for root, which it refuses.
// A browser that does not start leaves nothing behind and throws its reason in one line.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pomalune-chromium-"));
  const args = [
    "--disable-gpu",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: Chromium,
      headless: true,
      userDataDir: profile,
      args,
      protocolTimeout: 120000,
      timeout: 30000,
    });
  } catch (err) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw notStarted(`Chromium (${Chromium})`, err);
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A server of the site in the folder that the variable `siteVariable` names, and a browser,
// both closed when the test `t` ends; the paths that the server was asked for.
async function session(t, siteVariable) {
  const site = await serve(env(siteVariable));
  t.after(() => site.close());
  const browser = await launch();
  t.after(() => browser.close());
  return { browser, url: site.url, requests: site.requests };
}

// Opens `url` in a page of `width` x `height` CSS pixels at `dpr` device pixels each, a
// phone's or a tablet's touch screen with `touch`, and waits until the game has run `ticks`
// ticks and drawn a few frames after them.
async function openGame(browser, url,
                        { width = 1200, height = 896, dpr = 1, touch = false, ticks = 12 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: dpr, isMobile: touch, hasTouch: touch });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction((n) => window.Module && Module.ticks >= n, { timeout: 60000 }, ticks);
  await moreFrames(page, 2);
  return page;
}

// Waits until the game has drawn `frames` frames in all (Module.frames counts them).
async function waitForFrames(page, frames) {
  await page.waitForFunction((n) => window.Module && Module.frames >= n, { timeout: 60000 }, frames);
}

// Waits until `frames` more frames are drawn.
async function moreFrames(page, frames) {
  const now = await page.evaluate(() => Module.frames);
  await waitForFrames(page, now + frames);
}

// A picture: w x h pixels, 4 bytes R, G, B, A each, row by row.
class Picture {
  constructor(w, h, data) {
    this.w = w;
    this.h = h;
    this.data = data;
  }
  at(x, y) {
    const i = (y * this.w + x) * 4;
    return [this.data[i], this.data[i + 1], this.data[i + 2], this.data[i + 3]];
  }
}

// Decodes a PNG of the kinds that Chromium and our tools write.
function decodePng(buf) {
  const p = png.decode(buf);
  return new Picture(p.w, p.h, p.data);
}

// The w x h pixels of `c` from (x, y) on.
function crop(c, x, y, w, h) {
  const out = Buffer.alloc(w * h * 4);
  for (let j = 0; j < h; j++) {
    out.set(c.data.subarray(((y + j) * c.w + x) * 4, ((y + j) * c.w + x + w) * 4), j * w * 4);
  }
  return new Picture(w, h, out);
}

// What the page shows now, in device pixels.
async function capture(page) {
  return decodePng(Buffer.from(await page.screenshot({ type: "png" })));
}

// The native game's frame `name` ("title": the title screen at tick 10; "play": a game of
// seed 7 after 298 ticks) as a window of w x h device pixels shows it, or shows the rectangle
// `shown` of it, [x0, y0, x1, y1], as a close-up.
function nativeFrame(name, w, h, shown = null) {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), "pomalune-native-"));
  const close = shown ? ["--shown", shown.join(",")] : [];
  try {
    childProcess.execFileSync(env("POMALUNE_SCREENSHOT"),
                              ["--out", out, "--window", `${w}x${h}`, ...close],
                              { stdio: ["ignore", "ignore", "inherit"] });
    return decodePng(fs.readFileSync(path.join(out, `${name}_window.png`)));
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
  }
}

// The pixels where `got` differs from `want` among those that `where(x, y)` selects: their
// number and the first few, for a message.
function differences(got, want, where = () => true) {
  if (got.w !== want.w || got.h !== want.h) {
    return { count: Infinity, first: [`size ${got.w} x ${got.h}, want ${want.w} x ${want.h}`] };
  }
  let count = 0;
  const first = [];
  for (let y = 0; y < got.h; y++) {
    for (let x = 0; x < got.w; x++) {
      if (!where(x, y)) continue;
      const i = (y * got.w + x) * 4;
      if (got.data[i] === want.data[i] && got.data[i + 1] === want.data[i + 1] &&
          got.data[i + 2] === want.data[i + 2]) {
        continue;
      }
      if (count++ < 5) first.push(`(${x}, ${y}) is ${got.at(x, y)}, want ${want.at(x, y)}`);
    }
  }
  return { count, first };
}

// The whole device fitted into a box of `width` x `height` CSS pixels, centred: its place in
// the box (x, y), its size (w, h) and its scale; what a page without controls would show.
function fitScreen(width, height) {
  const scale = Math.min(width / ScreenW, height / ScreenH);
  const w = ScreenW * scale, h = ScreenH * scale;
  return { x: (width - w) / 2, y: (height - h) / 2, w, h, scale };
}

// Where the game's logical screen lies in a capture of `page`, as the engine fits what the
// canvas shows of it (the whole screen, or the close-up's rectangle `shown`) into the canvas's
// box: the screen's top-left corner and its scale, in device pixels; the canvas's box, in
// device pixels; the screen's size and the device pixel ratio. The one place that the tests
// work the fit out.
async function screenFit(page) {
  const { box, ratio, size, screen, shown } = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    const style = getComputedStyle(document.documentElement);
    return {
      box: [r.left, r.top], ratio: devicePixelRatio, size: Module.deviceSize,
      screen: ["--screen-w", "--screen-h"].map((n) => Number(style.getPropertyValue(n))),
      shown: Module.shown || null,
    };
  });
  const [x0, y0, x1, y1] = shown || [0, 0, ...screen];
  const scale = Math.min(size[0] / (x1 - x0), size[1] / (y1 - y0));
  const w = Math.min(size[0], Math.round((x1 - x0) * scale));
  const h = Math.min(size[1], Math.round((y1 - y0) * scale));
  const canvas = { x: Math.round(box[0] * ratio), y: Math.round(box[1] * ratio), w: size[0], h: size[1] };
  return {
    x: canvas.x + Math.floor((size[0] - w) / 2) - x0 * scale,
    y: canvas.y + Math.floor((size[1] - h) / 2) - y0 * scale,
    scale, canvas, shown, screen, ratio,
  };
}

// Where the logical point (x, y) lies on the page, in CSS pixels, for a fit of `screenFit`.
const onPage = (fit, x, y) => [(fit.x + x * fit.scale) / fit.ratio, (fit.y + y * fit.scale) / fit.ratio];

// The box of the page, in CSS pixels, that shows the logical rectangle [x0, y0, x1, y1]: the
// whole screen, or the close-up, when none is given.
function boxOnPage(fit, [x0, y0, x1, y1] = fit.shown || [0, 0, ...fit.screen]) {
  const [x, y] = onPage(fit, x0, y0);
  return { x, y, width: (x1 - x0) * fit.scale / fit.ratio, height: (y1 - y0) * fit.scale / fit.ratio };
}

// The canvas of `page` as captured, and the native game's frame `name` as a window of the
// canvas's size shows what the canvas shows; `fit` is the page's screenFit.
async function canvasAndNative(page, name, fit) {
  const c = fit.canvas;
  return { got: crop(await capture(page), c.x, c.y, c.w, c.h), want: nativeFrame(name, c.w, c.h, fit.shown) };
}

// Where the LCD's pixel (i, j) shows in a capture whose screen lies at `fit`: the centre of its
// enlarged block.
const atScreen = (fit, x, y) => [Math.floor(fit.x + x * fit.scale), Math.floor(fit.y + y * fit.scale)];
const lcdAt = (c, i, j, fit) => c.at(...atScreen(fit, 331 + (i + 0.5) * 2.2375,
                                                 250.35 + (j + 0.5) * 2.2375));
const laneX = [40, 80, 120, 160, 200];

// The lane whose scooter the capture shows, by the ink in each lane's column of the scooter's
// rows; -1 when no lane stands out (the title screen shows a rider in every lane). The screen
// fills the capture unless `fit` says where it is.
function laneShown(c, fit = { x: 0, y: 0, scale: 1 }) {
  const ink = laneX.map((x) => {
    let n = 0;
    for (let j = 101; j < 124; j++) {
      for (let i = x - 5; i <= x + 5; i++) {
        const p = lcdAt(c, i, j, fit);
        n += p[0] + p[1] + p[2] < 200;
      }
    }
    return n;
  });
  const most = Math.max(...ink);
  const others = ink.filter((n) => n !== most);
  const lane = ink.indexOf(most);
  return most >= 40 && others.length === 4 && others.every((n) => n * 3 < most) ? lane : -1;
}

// Waits, for a bounded number of frames, until the game shows the scooter in `lane`; gives
// the lane it showed last.
async function waitForLane(page, lane) {
  const fit = await screenFit(page);
  let last = -1;
  for (let i = 0; i < 200 && last !== lane; i++) {
    last = laneShown(await capture(page), fit);
    if (last !== lane) await moreFrames(page, 2);
  }
  return last;
}

// Fingers on the page's touch screen, each by its id. A start or a move lists every finger
// down; an end lists the finger that lifts (Chromium lifts the fingers an end lists); a cancel
// lists none and cancels them all.
class Fingers {
  constructor(page) {
    this.page = page;
    this.down = new Map();
  }
  async send(type, points) {
    if (!this.cdp) this.cdp = await this.page.createCDPSession();
    const touchPoints = [...points].map(([id, [x, y]]) => ({ id, x, y }));
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  }
  async press(id, at) {
    this.down.set(id, at);
    await this.send("touchStart", this.down);
  }
  async move(id, at) {
    this.down.set(id, at);
    await this.send("touchMove", this.down);
  }
  async lift(id) {
    const at = this.down.get(id);
    this.down.delete(id);
    await this.send("touchEnd", [[id, at]]);
  }
  async cancel() {
    this.down.clear();
    await this.send("touchCancel", []);
  }
}

module.exports = {
  env, serve, launch, notStarted, session, openGame, waitForFrames, moreFrames, capture, crop,
  decodePng, nativeFrame, differences, Picture, fitScreen,
  screenFit, onPage, boxOnPage, canvasAndNative, laneShown, waitForLane, Fingers,
};
