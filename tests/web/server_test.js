// The server of scripts/web over the shipped site: bad paths answered without a traceback,
// each file with its type, nosniff, its gzip copy to a browser that accepts it and the cache
// lifetime it may have, and clients that never finish their request let go in bounded time.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const net = require("net");
const path = require("path");
const test = require("node:test");
const assert = require("node:assert");
const zlib = require("zlib");

const site = process.env.POMALUNE_SITE;
const server = path.join(__dirname, "../../scripts/lib/serve_site.py");

// Waits, polling every 50 ms for at most `ms`, until `done()` holds; gives whether it did.
async function waitFor(done, ms) {
  for (const end = Date.now() + ms; !done(); await new Promise((r) => setTimeout(r, 50))) {
    if (Date.now() > end) return false;
  }
  return true;
}

// The server on a free port, stopped when the test `t` ends; what it wrote to standard error.
async function start(t) {
  const child = childProcess.spawn("python3", [server, "0", site],
                                   { stdio: ["ignore", "pipe", "pipe"] });
  const out = { text: "", errors: "" };
  child.stdout.on("data", (d) => { out.text += d; });
  child.stderr.on("data", (d) => { out.errors += d; });
  t.after(() => child.kill());
  assert.ok(await waitFor(() => /localhost:\d+\//.test(out.text), 10000), out.errors);
  const port = Number(/localhost:(\d+)\//.exec(out.text)[1]);
  return { port, pid: child.pid, errors: () => out.errors };
}

// GET `target` with `headers`: the status, the headers and the body as bytes.
function get(port, target, headers = {}) {
  return new Promise((resolve, reject) => {
    const agent = new http.Agent({ keepAlive: false });
    http.get({ host: "127.0.0.1", port, path: target, headers, agent }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers,
                                    body: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
}

test("the site's server", async (t) => {
  const { port, pid, errors } = await start(t);
  const worker = fs.readFileSync(path.join(site, "sw.js"), "latin1");
  const build = /const build = "([0-9a-f]+)"/.exec(worker)[1];

  await t.test("answers bad paths with 400 or 404, nosniff, and no traceback", async () => {
    const cases = [
      { target: "/%00", status: 400 },
      { target: "/pomalune.wasm%00.png", status: 400 },
      { target: "/%ff%fe", status: 404 },
      { target: "/%ed%b3%bf", status: 404 },
      { target: "/" + "a".repeat(5000), status: 404 },
      { target: "/index.html/", status: 404 },
      { target: "/../../../../etc/passwd", status: 404 },
      { target: "/nothing.js", status: 404 },
    ];
    for (const c of cases) {
      const got = await get(port, c.target);
      assert.strictEqual(got.status, c.status, c.target.slice(0, 40));
      assert.strictEqual(got.headers["x-content-type-options"], "nosniff", c.target.slice(0, 40));
    }
    assert.doesNotMatch(errors(), /Traceback/);
  });

  await t.test("sends each file with its type, its gzip copy where accepted, and a cache lifetime",
               async () => {
    const cases = [
      { file: "pomalune.wasm", query: `?${build}`, type: "application/wasm", forever: true },
      { file: "pomalune.js", query: `?${build}`, type: "text/javascript; charset=utf-8",
        forever: true },
      { file: "index.html", asked: "/", query: "", type: "text/html; charset=utf-8" },
      { file: "page.js", query: `?${build}`, type: "text/javascript; charset=utf-8",
        forever: true },
      { file: "page.css", query: `?${build}`, type: "text/css; charset=utf-8", forever: true },
      { file: "sw.js", query: "", type: "text/javascript; charset=utf-8" },
      { file: "manifest.webmanifest", query: "", type: "application/manifest+json" },
      { file: "icon-192.png", query: "", type: "image/png", plain: true },
    ];
    for (const c of cases) {
      const whole = fs.readFileSync(path.join(site, c.file));
      for (const encoding of ["gzip, deflate, br", "gzip;q=0", "identity", ""]) {
        const name = `${c.file} with Accept-Encoding "${encoding}"`;
        const got = await get(port, (c.asked ?? "/" + c.file) + c.query,
                              encoding ? { "Accept-Encoding": encoding } : {});
        assert.strictEqual(got.status, 200, name);
        assert.strictEqual(got.headers["content-type"], c.type, name);
        assert.strictEqual(got.headers["x-content-type-options"], "nosniff", name);
        assert.strictEqual(got.headers["cache-control"],
                           c.forever ? "public, max-age=31536000, immutable" : "no-cache", name);
        const gzipped = !c.plain && encoding.startsWith("gzip,");
        assert.strictEqual(got.headers["content-encoding"], gzipped ? "gzip" : undefined, name);
        assert.strictEqual(got.headers.vary, c.plain ? undefined : "Accept-Encoding", name);
        assert.ok((gzipped ? zlib.gunzipSync(got.body) : got.body).equals(whole), name);
        // The copy the build compressed, which is smaller; by how much is the file's own
        // affair (the WebAssembly's pictures hardly compress).
        if (gzipped) {
          assert.ok(got.body.equals(fs.readFileSync(path.join(site, c.file + ".gz"))), name);
          assert.ok(got.body.length < whole.length, name);
        }
      }
    }
    // Every file of the site has a type of its own: a browser refuses a style sheet or a
    // script sent as mere bytes.
    for (const file of fs.readdirSync(site).filter((f) => !f.endsWith(".gz"))) {
      const got = await get(port, "/" + file, {});
      assert.notStrictEqual(got.headers["content-type"], "application/octet-stream", file);
    }
  });

  await t.test("lets go of clients that never finish their request, and serves the others",
               async () => {
    // 300 clients that send half a request and wait, and one that sends a byte every 200 ms.
    const sockets = [];
    const closed = new Set();
    const open = (first) => {
      const s = net.connect(port, "127.0.0.1", () => s.write(first));
      s.on("error", () => {});
      s.on("close", () => closed.add(s));
      sockets.push(s);
      return s;
    };
    for (let i = 0; i < 300; i++) open("GET / HTTP/1.1\r\nHost: localhost\r\n");
    const slow = open("G");
    const trickle = setInterval(() => slow.write("a"), 200);
    t.after(() => {
      clearInterval(trickle);
      for (const s of sockets) s.destroy();
    });
    assert.ok(await waitFor(() => {
      const threads = /Threads:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, "latin1"));
      return Number(threads[1]) > 300;
    }, 20000), "the server did not take the 301 clients");
    assert.strictEqual((await get(port, "/")).status, 200);
    // Ten seconds for a request's head, and time for a busy machine.
    assert.ok(await waitFor(() => closed.size === sockets.length, 40000),
              `${sockets.length - closed.size} of ${sockets.length} clients still held`);
    assert.ok(await waitFor(() => {
      const threads = /Threads:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, "latin1"));
      return Number(threads[1]) < 10;
    }, 20000), "the server's threads did not end");
    assert.doesNotMatch(errors(), /Traceback/);
  });
});
