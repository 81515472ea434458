// The page in WebKit and in Firefox, over W3C WebDriver: WebKitGTK's MiniBrowser through
// WebKitWebDriver's HTTP protocol under an Xvfb of its own, and Firefox ESR headless through
// its own WebDriver BiDi. A browser holds one page, which does what the tests do with
// Chromium's: open a URL at a viewport, evaluate script, wait for a state, take screenshots in
// device pixels, press keys and move pointers of each type.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");
const WebSocket = require("ws");
const { notStarted } = require("./harness");

// How long a browser may take to start, and a call to answer, in seconds.
const StartSeconds = 30;
const CallSeconds = 120;

// WebKitGTK's own browser for automation, in the multiarch folder of its library.
function miniBrowser() {
  for (const dir of fs.readdirSync("/usr/lib")) {
    const file = path.join("/usr/lib", dir, "webkit2gtk-4.1", "MiniBrowser");
    if (fs.existsSync(file)) return file;
  }
  return "MiniBrowser (not found under /usr/lib/*/webkit2gtk-4.1/)";
}

const lastLine = (text) => text.trim().split("\n").pop() || "";

// Starts `command`, and waits until `ready` finds what it waits for in what the program has
// written on `stream` ("stderr", or the pipe "fd3"), for at most StartSeconds; without `ready`,
// only until it runs. A program that stops first, or stays silent, throws its last words in
// one line, and is gone.
function start(name, command, args, { env = {}, ready, stream = "stderr" }) {
  const child = childProcess.spawn(command, args, {
    env: { ...process.env, ...env },
    stdio: ["ignore", "ignore", "pipe", ...(stream === "fd3" ? ["pipe"] : [])],
  });
  let said = "", err = "", settled = false;
  child.stderr.on("data", (d) => { err = (err + d).slice(-4000); });
  const gone = new Promise((resolve) => child.on("close", resolve));
  return new Promise((resolve, reject) => {
    const fail = (why) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      child.kill("SIGKILL");
      reject(notStarted(name, `${why}${lastLine(err) ? ": " + lastLine(err) : ""}`));
    };
    const timer = setTimeout(() => fail(`nothing in ${StartSeconds} s`), StartSeconds * 1000);
    child.on("error", (e) => fail(e.message));
    child.on("exit", (code, signal) => fail(`it stopped (${signal || `status ${code}`})`));
    let stopped = false;
    gone.then(() => { stopped = true; });
    const started = (found) => {
      settled = true;
      clearTimeout(timer);
      resolve({
        found,
        said: () => lastLine(err),
        stopped: () => stopped,
        // Stopped, it is waited for, for a bounded while.
        stop: async () => {
          child.kill();
          const late = setTimeout(() => child.kill("SIGKILL"), 5000);
          await gone;
          clearTimeout(late);
        },
      });
    };
    if (!ready) {
      child.once("spawn", () => started(true));
      return;
    }
    (stream === "fd3" ? child.stdio[3] : child.stderr).on("data", (d) => {
      said += d;
      const found = ready(said);
      if (found && !settled) started(found);
    });
  });
}

// A free port of the loopback address, for a driver that cannot pick its own.
function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on("error", reject);
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// The keys that the tests press, by the names that puppeteer gives them, as WebDriver's key
// values.
const Keys = {
  Space: " ", Enter: "\uE007", Escape: "\uE00C",
  ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014", ArrowDown: "\uE015",
};
const keyValue = (name) => {
  if (!(name in Keys)) throw new Error(`no WebDriver key value for ${name}`);
  return Keys[name];
};

// A page over one of the two protocols, whose `run(source)` evaluates a function's source of no
// arguments in the page and gives its value through JSON, `go(url)` navigates and waits for
// the load, `viewport(width, height, dpr)` sizes it, `shot()` gives a PNG and `act(actions)`
// performs WebDriver actions.
class Page {
  constructor(engine, protocol) {
    this.engine = engine;
    this.protocol = protocol;
    this.keyboard = {
      press: (k) => this.act([{ type: "key", id: "keys", actions: [
        { type: "keyDown", value: keyValue(k) }, { type: "keyUp", value: keyValue(k) }] }]),
      down: (k) => this.act([{ type: "key", id: "keys", actions: [
        { type: "keyDown", value: keyValue(k) }] }]),
      up: (k) => this.act([{ type: "key", id: "keys", actions: [
        { type: "keyUp", value: keyValue(k) }] }]),
    };
    this.mouse = {
      move: (x, y) => this.pointer("mouse").move(x, y),
      click: async (x, y) => {
        const m = this.pointer("mouse");
        await m.move(x, y);
        await m.down();
        await m.up();
      },
    };
  }

  act(actions) {
    return this.protocol.act(actions);
  }

  // A pointer of `type` ("mouse", "pen" or "touch"), one of several by `id`: each call is
  // one action of it, a pointer down staying down until it goes up.
  pointer(type, id = 1) {
    const one = (action) => this.act([{ type: "pointer", id: `${type}${id}`,
                                        parameters: { pointerType: type }, actions: [action] }]);
    return {
      move: (x, y) => one({ type: "pointerMove", x: Math.round(x), y: Math.round(y) }),
      down: () => one({ type: "pointerDown", button: 0 }),
      up: () => one({ type: "pointerUp", button: 0 }),
    };
  }

  // Opens `url` at `width` x `height` CSS pixels of `dpr` device pixels each, and waits until
  // the game has run `ticks` ticks and drawn a few frames after them.
  async open(url, { width = 1200, height = 896, dpr = 1, ticks = 12 } = {}) {
    await this.protocol.viewport(width, height, dpr);
    await this.protocol.go(url);
    await this.waitForFunction((n) => window.Module && Module.ticks >= n, { timeout: 60000 }, ticks);
    const frames = await this.evaluate(() => Module.frames);
    await this.waitForFunction((n) => Module.frames >= n, { timeout: 60000 }, frames + 2);
    return this;
  }

  // Navigates to `url` at the viewport that the page has.
  goto(url) {
    return this.protocol.go(url);
  }

  evaluate(fn, ...args) {
    return this.protocol.run(`() => (${fn})(...${JSON.stringify(args)})`);
  }

  // Waits in the page until `fn(...args)` gives something true, for at most `timeout` ms.
  waitForFunction(fn, { timeout = 60000 } = {}, ...args) {
    return this.protocol.run(`() => new Promise((resolve, reject) => {
      const until = performance.now() + ${Number(timeout)};
      const check = () => {
        let v;
        try { v = (${fn})(...${JSON.stringify(args)}); } catch (e) { return reject(e); }
        if (v) resolve(v);
        else if (performance.now() > until) reject(new Error("waited ${timeout} ms for " + ${JSON.stringify(String(fn))}));
        else setTimeout(check, 10);
      };
      check();
    })`);
  }

  // What the page shows, as a PNG of its device pixels.
  screenshot() {
    return this.protocol.shot();
  }
}

// A finger made of scripted PointerEvents, for an engine whose WebDriver turns touch actions
// into a mouse and whose script cannot make a TouchEvent: what the page's touch path listens
// to, dispatched where the finger is.
function scriptedFinger(page, id = 1) {
  let at = [0, 0];
  const send = (type, [x, y]) => page.evaluate((type, id, x, y) => {
    const target = document.elementFromPoint(x, y) || document.documentElement;
    target.dispatchEvent(new PointerEvent(type, {
      pointerId: 100 + id, pointerType: "touch", isPrimary: id === 1, clientX: x, clientY: y,
      buttons: type === "pointerup" ? 0 : 1, bubbles: true, cancelable: true, composed: true,
    }));
  }, type, id, x, y);
  return {
    move: async (x, y) => {
      at = [x, y];
      await send("pointermove", at);
    },
    down: () => send("pointerdown", at),
    up: () => send("pointerup", at),
  };
}

// WebKitWebDriver's HTTP protocol to one session.
class Classic {
  constructor(base, session) {
    this.base = base;
    this.session = session;
    this.chrome = null;
  }

  async call(method, what, body) {
    const r = await fetch(`${this.base}/session/${this.session}${what}`, {
      method, headers: { "Content-Type": "application/json" },
      body: body && JSON.stringify(body), signal: AbortSignal.timeout(CallSeconds * 1000),
    });
    const { value } = await r.json();
    if (!r.ok) throw new Error(`WebKitWebDriver ${method} ${what}: ${value.error}: ${value.message}`);
    return value;
  }

  async run(source) {
    const { value, error } = JSON.parse(await this.call("POST", "/execute/async", {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve().then(${source}).then(
          (v) => done(JSON.stringify({ value: v === undefined ? null : v })),
          (e) => done(JSON.stringify({ error: String(e && e.stack || e) })));`,
      args: [],
    }));
    if (error) throw new Error(error);
    return value;
  }

  go(url) {
    return this.call("POST", "/url", { url });
  }

  // The window's size less the browser's own toolbar is the viewport: the toolbar is measured
  // once. The toolbar keeps the window at least 447 CSS pixels wide.
  async viewport(width, height, dpr) {
    if (dpr !== this.dpr) throw new Error(`this WebKit shows ${this.dpr} device pixels a CSS pixel, not ${dpr}`);
    if (!this.chrome) {
      await this.call("POST", "/window/rect", { width, height });
      this.chrome = await this.run("() => [outerWidth - innerWidth, outerHeight - innerHeight]");
    }
    await this.call("POST", "/window/rect", { width: width + this.chrome[0],
                                              height: height + this.chrome[1] });
    const got = await this.run("() => [innerWidth, innerHeight]");
    if (got[0] !== width || got[1] !== height) {
      throw new Error(`WebKit's window gives a viewport of ${got.join(" x ")}, not ${width} x ${height}`);
    }
  }

  async shot() {
    return Buffer.from(await this.call("GET", "/screenshot"), "base64");
  }

  act(actions) {
    return this.call("POST", "/actions", { actions });
  }
}

// Firefox's WebDriver BiDi, over its WebSocket, to its first browsing context.
class Bidi {
  constructor(socket) {
    this.socket = socket;
    this.next = 0;
    this.waiting = new Map();
    socket.on("message", (data) => {
      const m = JSON.parse(data);
      const w = m.id !== undefined && this.waiting.get(m.id);
      if (!w) return;
      this.waiting.delete(m.id);
      if (m.type === "error") w.reject(new Error(`Firefox ${w.method}: ${m.error}: ${m.message}`));
      else w.resolve(m.result);
    });
    socket.on("close", () => {
      for (const w of this.waiting.values()) w.reject(new Error(`Firefox ${w.method}: it closed`));
      this.waiting.clear();
    });
  }

  send(method, params = {}) {
    return new Promise((resolve, reject) => {
      const id = ++this.next;
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(`Firefox ${method}: no answer in ${CallSeconds} s`));
      }, CallSeconds * 1000);
      const done = (f) => (v) => {
        clearTimeout(timer);
        f(v);
      };
      this.waiting.set(id, { method, resolve: done(resolve), reject: done(reject) });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }

  async run(source) {
    const r = await this.send("script.callFunction", {
      functionDeclaration: `async () => JSON.stringify({ value: (await (${source})()) ?? null })`,
      target: { context: this.context }, awaitPromise: true,
    });
    if (r.type === "exception") throw new Error(r.exceptionDetails.text);
    return JSON.parse(r.result.value).value;
  }

  go(url) {
    return this.send("browsingContext.navigate", { context: this.context, url, wait: "complete" });
  }

  viewport(width, height, dpr) {
    return this.send("browsingContext.setViewport", {
      context: this.context, viewport: { width, height }, devicePixelRatio: dpr,
    });
  }

  async shot() {
    const { data } = await this.send("browsingContext.captureScreenshot", { context: this.context });
    return Buffer.from(data, "base64");
  }

  act(actions) {
    return this.send("input.performActions", { context: this.context, actions });
  }
}

// Asks `answers()` every 50 ms until it gives something, for at most StartSeconds, while the
// started program `p` runs; gives up with its last words.
async function whenAnswering(name, p, answers) {
  const until = Date.now() + StartSeconds * 1000;
  while (Date.now() < until) {
    if (p.stopped()) throw notStarted(name, `it stopped: ${p.said()}`);
    const v = await answers().catch(() => null);
    if (v) return v;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw notStarted(name, `no answer in ${StartSeconds} s: ${p.said()}`);
}

// WebKit at `dpr` device pixels a CSS pixel (GTK's scale, which a running browser keeps), in
// an X server of its own with a home of its own.
async function webkit({ dpr = 1 } = {}) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "pomalune-webkit-"));
  const running = [];
  const close = async () => {
    for (const p of running.reverse()) await p.stop();
    fs.rmSync(home, { recursive: true, force: true });
  };
  try {
    const x = await start("Xvfb", "Xvfb", [
      "-displayfd", "3", "-screen", "0", "2600x1600x24", "-nolisten", "tcp",
    ], { stream: "fd3", ready: (said) => /^(\d+)\n/.exec(said)?.[1] });
    running.push(x);
    const port = await freePort();
    const env = {
      DISPLAY: `:${x.found}`, GDK_SCALE: String(dpr), HOME: home,
      XDG_CONFIG_HOME: path.join(home, "config"), XDG_CACHE_HOME: path.join(home, "cache"),
      XDG_DATA_HOME: path.join(home, "data"),
    };
    // The driver says nothing when it listens: it is asked until it answers.
    const driver = await start("WebKitWebDriver", "WebKitWebDriver", [`--port=${port}`],
                               { env, ready: null });
    running.push(driver);
    const base = `http://127.0.0.1:${port}`;
    await whenAnswering("WebKitWebDriver", driver, async () => (await fetch(`${base}/status`)).ok);
    const binary = miniBrowser();
    const r = await fetch(`${base}/session`, {
      method: "POST", headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ capabilities: { alwaysMatch: {
        "webkitgtk:browserOptions": { binary, args: ["--automation"] },
      } } }),
      signal: AbortSignal.timeout(StartSeconds * 1000),
    }).catch((e) => { throw notStarted(`WebKit (${binary})`, `${e.message}: ${driver.said()}`); });
    const { value } = await r.json();
    if (!r.ok) throw notStarted(`WebKit (${binary})`, `${value.error}: ${value.message}`);
    const classic = new Classic(base, value.sessionId);
    classic.dpr = dpr;
    await classic.call("POST", "/timeouts", { script: CallSeconds * 1000, pageLoad: 60000 });
    const page = new Page("webkit", classic);
    return {
      engine: "webkit", dpr, page,
      close: async () => {
        await classic.call("DELETE", "").catch(() => {});
        await close();
      },
    };
  } catch (err) {
    await close();
    throw err;
  }
}

// Firefox ESR headless, with a fresh profile, over its WebDriver BiDi at a port of its choice.
async function firefox() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "pomalune-firefox-"));
  const profile = path.join(home, "profile");
  fs.mkdirSync(profile);
  let browser = null, socket = null;
  const close = async () => {
    if (socket) socket.terminate();
    if (browser) await browser.stop();
    fs.rmSync(home, { recursive: true, force: true });
  };
  const binary = process.env.FIREFOX_PATH || "/usr/bin/firefox-esr";
  try {
    browser = await start(`Firefox (${binary})`, binary, [
      "--headless", "--no-remote", "--profile", profile, "--remote-debugging-port=0",
    ], { env: { HOME: home, MOZ_CRASHREPORTER_DISABLE: "1" },
         ready: (said) => /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(said)?.[1] });
    socket = new WebSocket(`${browser.found}/session`);
    await new Promise((resolve, reject) => {
      socket.on("open", resolve);
      socket.on("error", (e) => reject(notStarted(`Firefox (${binary})`, e.message)));
    });
    const bidi = new Bidi(socket);
    await bidi.send("session.new", { capabilities: {} });
    const { contexts } = await bidi.send("browsingContext.getTree", {});
    bidi.context = contexts[0].context;
    const page = new Page("firefox", bidi);
    return {
      engine: "firefox", page,
      close: async () => {
        await bidi.send("session.end", {}).catch(() => {});
        await close();
      },
    };
  } catch (err) {
    await close();
    throw err;
  }
}

// The engine named `engine` ("webkit" or "firefox"), at `dpr` where the engine fixes it at
// its start.
const launch = (engine, options) => (engine === "webkit" ? webkit(options) : firefox(options));

module.exports = { launch, scriptedFinger };
