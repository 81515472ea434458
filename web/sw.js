// The site offline: every file of one build kept in a cache named after that build, and
// served from there before the network. The build's name is a hash of the site's files, put
// in when the site is built; a new build is a new script here, which the browser installs in
// place of the old one, and the old build's cache goes.
"use strict";

const build = "@POMALUNE_BUILD@";
const cacheName = "pomalune-" + build;
// The page and what it loads, relative to this script, so that the site works from any
// folder of a host. The scripts and the WebAssembly carry the build in their address:
// a page of one build never gets another build's scripts from a cache.
const files = [
  "./",
  "pomalune.js?" + build,
  "pomalune.wasm?" + build,
  "controls.js?" + build,
  "page.js?" + build,
  "page.css?" + build,
  "poster.png",
  "manifest.webmanifest",
  "icon.png",
  "icon-192.png",
  "icon-512.png",
  "icon-maskable.png",
];
// How long a page waits for the network before it is served from the cache: long enough for a
// slow network, short enough that a dead one does not keep the game from a player.
const pageWaitMs = 4000;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Fresh from the server, never from the browser's HTTP cache: a cache of one build holds
    // that build's files only.
    await cache.addAll(files.map((f) => new Request(f, { cache: "reload" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("pomalune-") && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page itself is asked of the network first, since only the published page tells which
// build is current: the first visit after a new build is published shows that build. Offline,
// or when the network keeps it waiting, the cached page answers.
async function page(request) {
  const cache = await caches.open(cacheName);
  const cached = await cache.match("./");
  const network = fetch(request).then((r) => (r.ok || !cached ? r : cached));
  if (!cached) return network;
  const late = new Promise((resolve) => setTimeout(() => resolve(cached), pageWaitMs));
  return Promise.race([network.catch(() => cached), late]);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(page(request));
    return;
  }
  event.respondWith((async () => {
    const cached = await caches.match(request, { cacheName });
    return cached || fetch(request);
  })());
});
