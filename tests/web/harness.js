// What the browser tests share: a static server for a site folder, headless Chromium driven
// through puppeteer-core, PNG pictures as RGBA pixels, and the native game's own pictures of
// the same frames, drawn by the desktop build's screenshot tool.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");

const Chromium = "/usr/bin/chromium";

function env(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (the web preset's ctest sets it)`);
  return value;
}

// Serves the files of `dir` at a free port of the loopback address.
async function serve(dir) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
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
      res.writeHead(200, { "Content-Type": type, "Cache-Control": "no-store" }).end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Headless Chromium with a fresh profile; the sandbox is off only for root, which it refuses.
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
  const browser = await puppeteer.launch({
    executablePath: Chromium,
    headless: true,
    userDataDir: profile,
    args,
    protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A server of the site in the folder that the variable `siteVariable` names, and a browser,
// both closed when the test `t` ends.
async function session(t, siteVariable) {
  const site = await serve(env(siteVariable));
  const browser = await launch();
  t.after(async () => {
    await browser.close();
    await site.close();
  });
  return { browser, url: site.url };
}

// Opens `url` in a page of `width` x `height` CSS pixels at `dpr` device pixels each, and
// waits until the game has run `ticks` ticks and drawn a few frames after them.
async function openGame(browser, url, { width = 1200, height = 896, dpr = 1, ticks = 12 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: dpr });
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

// Decodes an 8-bit, non-interlaced RGB or RGBA PNG, the kinds Chromium and our tools write.
function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let pos = 8;
  let w = 0, h = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const kind = buf.toString("latin1", pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === "IHDR") {
      w = data.readUInt32BE(0);
      h = data.readUInt32BE(4);
      type = data[9];
      if (data[8] !== 8 || (type !== 2 && type !== 6) || data[12] !== 0) {
        throw new Error(`unsupported PNG: depth ${data[8]}, colour type ${type}`);
      }
    } else if (kind === "IDAT") {
      idat.push(data);
    } else if (kind === "IEND") {
      break;
    }
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3;
  const stride = w * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const out = Buffer.alloc(w * h * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < h; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const cur = Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? cur[i - bpp] : 0;
      const b = prev[i];
      const c = i >= bpp ? prev[i - bpp] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = v & 255;
    }
    for (let x = 0; x < w; x++) {
      const o = (y * w + x) * 4;
      out[o] = cur[x * bpp];
      out[o + 1] = cur[x * bpp + 1];
      out[o + 2] = cur[x * bpp + 2];
      out[o + 3] = bpp === 4 ? cur[x * bpp + 3] : 255;
    }
    prev = cur;
  }
  return new Picture(w, h, out);
}

// What the page shows now, in device pixels.
async function capture(page) {
  return decodePng(Buffer.from(await page.screenshot({ type: "png" })));
}

// The native game's frame `name` ("title": the title screen at tick 10; "play": a game of
// seed 7 after 298 ticks) as a window of w x h device pixels shows it.
function nativeFrame(name, w, h) {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), "pomalune-native-"));
  try {
    childProcess.execFileSync(env("POMALUNE_SCREENSHOT"), ["--out", out, "--window", `${w}x${h}`],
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

module.exports = {
  env, serve, launch, session, openGame, waitForFrames, moreFrames, capture, decodePng, nativeFrame,
  differences, Picture,
};
