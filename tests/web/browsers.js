// WebKit and Firefox started for the page's tests, each a page of webdriver.js: WebKitGTK's
// MiniBrowser through WebKitWebDriver under an Xvfb of its own, Firefox ESR headless. A browser
// that cannot start leaves nothing behind and throws its reason in one line.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");
const WebSocket = require("ws");
const { notStarted } = require("./harness");
const { Page, Classic, Bidi, CallSeconds } = require("./webdriver");

// How long a browser may take to start, in seconds.
const StartSeconds = 30;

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

module.exports = { launch };
