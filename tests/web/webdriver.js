// The page over W3C WebDriver, for the engines that puppeteer does not drive: WebKitWebDriver's
// HTTP protocol and Firefox's own WebDriver BiDi. A Page does what the tests do with
// Chromium's pages: open a URL at a viewport, evaluate script, wait for a state, take
// screenshots in device pixels, press keys and move pointers of each type.
"use strict";

// How long a call may take to answer, in seconds.
const CallSeconds = 120;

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
        else if (performance.now() > until) reject(new Error(${JSON.stringify(`waited ${timeout} ms for ${fn}`)}));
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
    if (dpr !== this.dpr) {
      throw new Error(`this WebKit shows ${this.dpr} device pixels a CSS pixel, not ${dpr}`);
    }
    if (!this.chrome) {
      await this.call("POST", "/window/rect", { width, height });
      this.chrome = await this.run("() => [outerWidth - innerWidth, outerHeight - innerHeight]");
    }
    await this.call("POST", "/window/rect", { width: width + this.chrome[0],
                                              height: height + this.chrome[1] });
    const got = await this.run("() => [innerWidth, innerHeight]");
    if (got[0] !== width || got[1] !== height) {
      throw new Error(`WebKit's window gives a viewport of ${got.join(" x ")}, not ` +
                      `${width} x ${height}`);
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

module.exports = { Page, Classic, Bidi, scriptedFinger, CallSeconds };
