// @ts-check
// The site offline: every file of one build kept in a cache named after that build, and
// served from there before the network, each only while its bytes are the build's. The build's
// name and its files' hashes are put in when the site is built; a new build is a new script
// here, which the browser installs in place of the old one, and the old build's cache goes.
"use strict";

const worker = /** @type {ServiceWorkerGlobalScope} */ (/** @type {unknown} */ (self));
const build = "@POMALUNE_BUILD@";
const cacheName = "pomalune-" + build;
// Every file of the site by its address relative to this script ("./" is the page), and the
// SHA-256 of its bytes in hex, as the build listed them.
/** @type {Map<string, string>} */
const files = new Map(Object.entries(JSON.parse('@POMALUNE_FILES@')));
// The folder of the site, which may be any folder of a host.
const folder = new URL("./", worker.location.href);
// How long a page waits for the network before it is served from the cache: long enough for a
// slow network, short enough that a dead one does not keep the game from a player.
const pageWaitMs = 4000;

/** The address under which the file `name` is kept. @param {string} name */
const keyOf = (name) => new URL(name, folder).href;

/**
 * The name of the site's file that `url`, an address of this origin, asks for, or undefined
 * for anything else. The page asks for its scripts and its WebAssembly under its build, so
 * that a page of one build never gets another build's from a cache: a file asked for under
 * another build is not this one's.
 * @param {string} url
 */
function fileOf(url) {
  const asked = new URL(url);
  if (asked.search !== "" && asked.search !== "?" + build) return undefined;
  if (!asked.pathname.startsWith(folder.pathname)) return undefined;
  const name = asked.pathname.slice(folder.pathname.length) || "./";
  return files.has(name) ? name : undefined;
}

/**
 * Whether `response` is a success that holds the bytes of the build's file `name`. A network
 * may cut a file short and still answer 200, and a cache may hold what it got so.
 * @param {string} name
 * @param {Response} response
 */
async function isWhole(name, response) {
  if (!response.ok) return false;
  const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  const hex = [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0")).join("");
  return hex === files.get(name);
}

// The fetches under way, by file: a file asked for again meanwhile waits for the same fetch.
/** @type {Map<string, Promise<Response | undefined>>} */
const fetching = new Map();

/**
 * Fetches the file `name` afresh and keeps it in `cache` if it comes whole; asks once more if
 * it does not. Resolves to nothing once the file is kept, or to the second answer when that is
 * damaged too (not kept, and never read here: each taker clones it); fails if the network does.
 * @param {Cache} cache
 * @param {string} name
 * @returns {Promise<Response | undefined>}
 */
function fetchWhole(cache, name) {
  const under = fetching.get(name);
  if (under) return under;
  const fetched = (async () => {
    for (let tries = 1; ; tries++) {
      // Under the build's name, past the browser's own cache: a cache on the way, the
      // browser's or a host's, may still hold another build's file or a damaged one.
      const response = await fetch(new Request(keyOf(name) + "?" + build, { cache: "reload" }));
      if (await isWhole(name, response)) {
        await cache.put(keyOf(name), response);
        return undefined;
      }
      console.warn(`${name} came damaged (status ${response.status}), try ${tries} of 2`);
      if (tries === 2) return response;
    }
  })().finally(() => fetching.delete(name));
  fetching.set(name, fetched);
  return fetched;
}

/**
 * Fetches each file that `cache` lacks; resolves to the names of those it still lacks.
 * @param {Cache} cache
 */
async function fetchMissing(cache) {
  const kept = new Set((await cache.keys()).map((r) => r.url));
  const missing = [...files.keys()].filter((name) => !kept.has(keyOf(name)));
  const fetched = await Promise.allSettled(missing.map((name) => fetchWhole(cache, name)));
  return missing.filter((_, i) => {
    const result = fetched[i];
    return result.status === "rejected" || result.value !== undefined;
  });
}

worker.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    // A worker that would take over from another build's does so only with every file whole
    // in its cache, so that the other build plays offline meanwhile; what one try kept stays
    // for the next, which fetches only the rest. The first worker of a site takes over with
    // what it has, and fetches the rest when the page asks for it.
    const missing = await fetchMissing(await caches.open(cacheName));
    if (missing.length > 0 && worker.registration.active) {
      throw new Error(`not fetched whole: ${missing.join(", ")}`);
    }
    await worker.skipWaiting();
  })());
});

worker.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("pomalune-") && name !== cacheName) await caches.delete(name);
    }
    await worker.clients.claim();
  })());
});

/**
 * The kept file `name` if it is whole; a damaged one goes.
 * @param {Cache} cache
 * @param {string} name
 */
async function kept(cache, name) {
  const response = await cache.match(keyOf(name));
  if (!response) return undefined;
  if (await isWhole(name, response)) return response;
  console.warn(`${name} was damaged in the cache`);
  await cache.delete(keyOf(name));
  return undefined;
}

// The page itself is asked of the network first, since only the published page tells which
// build is current: the first visit after a new build is published shows that build. Offline,
// or when the network keeps it waiting, the cached page answers. A page that this build's
// cache lacks is kept when the network's is this build's, whole.
/** @param {Request} request */
async function page(request) {
  const cache = await caches.open(cacheName);
  const cached = await kept(cache, "./");
  const network = fetch(request).then(async (r) => {
    if (!cached && (await isWhole("./", r))) await cache.put(keyOf("./"), r.clone());
    return r.ok || !cached ? r : cached;
  });
  if (!cached) return network;
  /** @type {Promise<Response>} */
  const late = new Promise((resolve) => setTimeout(() => resolve(cached), pageWaitMs));
  return Promise.race([network.catch(() => cached), late]);
}

// A damaged answer as it came, marked for no cache to keep: the browser's own would otherwise
// keep what the server said may be kept for a year, and give it again without asking here.
/** @param {Response} response */
function unkept(response) {
  const headers = new Headers(response.headers);
  headers.set("Cache-Control", "no-store");
  const { status, statusText } = response;
  return new Response(response.clone().body, { status, statusText, headers });
}

// Any other file of the site comes from the cache while it is whole, and is fetched again when
// it is not there or not whole. A file that comes damaged twice reaches the page as it came,
// so that the page's own check of what it loads tells the player the download was damaged;
// offline, it fails as a download does.
/**
 * @param {Request} request
 * @param {string} name
 */
async function file(request, name) {
  const cache = await caches.open(cacheName);
  const cached = await kept(cache, name);
  if (cached) return cached;
  const damaged = await fetchWhole(cache, name);
  if (damaged) return unkept(damaged);
  return (await cache.match(keyOf(name))) ?? fetch(request);
}

worker.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== folder.origin) return;
  // Every page of the folder is the page, however it is asked for.
  if (request.mode === "navigate") {
    event.respondWith(page(request));
    // A visit online fetches again what the cache lost (a browser may drop an entry to save
    // room), so that the next visit offline plays.
    event.waitUntil(caches.open(cacheName).then(fetchMissing).catch(() => {}));
    return;
  }
  const name = fileOf(request.url);
  if (name !== undefined) event.respondWith(file(request, name));
});
