"use strict";
// The page's service worker: it keeps every file of one version of the page
// so that the page runs without a network once it has been loaded, and never
// serves files of two versions together.
//
// VERSION is stamped by the build (web.cmake, sw_version.cmake) from the
// files themselves, so that a new build is a new worker. A worker fills its
// own cache, odelab-VERSION, with all of FILES before it may take over: when
// any of them fails (a dropped connection, an error answer) the new worker
// is dropped and the old one goes on serving its own complete set. Only once
// the new worker is active are the older caches deleted. The page files are
// then served from that cache alone; what is not one of them (a lab beside
// the page) goes to the network first and is kept for use without one.
const VERSION = "@ODELAB_PAGE_VERSION@";
const CACHE = "odelab-" + VERSION;
// Every file of the page, the program and its data among them.
const FILES = ["./", "index.html", "page.mjs", "page_logic.mjs", "audio.mjs", "odelab.js", "odelab.wasm",
  "odelab.data", "manifest.webmanifest", "icon-128.png", "icon-256.png"];

// The address of each file of the page, without a query.
const pageFile = (url) => {
  const plain = new URL(url, self.location.href);
  plain.search = "";
  plain.hash = "";
  return plain.href;
};
const PAGE_FILES = new Set(FILES.map(pageFile));

// An answer that may be kept: complete, from the address asked for.
function keepable(response, url) {
  return response.ok && !response.redirected && pageFile(response.url) === pageFile(url);
}

// Fills the cache with every file or with none: each answer is checked
// before the first is stored, and a failure removes the cache again.
async function fill() {
  try {
    const answers = await Promise.all(FILES.map(async (file) => {
      const url = new URL(file, self.location.href).href;
      const response = await fetch(url, { cache: "no-cache", redirect: "error" });
      if (!keepable(response, url))
        throw new Error(file + ": " + response.status);
      // The body read whole here, so that a connection dropped mid-way fails
      // the set and not a later answer.
      return [url, new Response(await response.arrayBuffer(), {
        status: response.status, statusText: response.statusText, headers: response.headers })];
    }));
    const cache = await caches.open(CACHE);
    for (const [url, response] of answers)
      await cache.put(url, response);
  } catch (e) {
    await caches.delete(CACHE);
    throw e;
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("odelab") && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// A file of the page from this worker's set; anything else from the
// network, kept for later, or from what was kept when there is no network.
async function answer(request) {
  const cache = await caches.open(CACHE);
  if (PAGE_FILES.has(pageFile(request.url))) {
    const kept = await cache.match(pageFile(request.url));
    if (kept)
      return kept;
  }
  try {
    const response = await fetch(request.url, { cache: "no-cache", redirect: request.redirect });
    if (keepable(response, request.url))
      await cache.put(request.url, response.clone());
    return response;
  } catch (e) {
    const kept = await cache.match(request.url);
    if (kept)
      return kept;
    throw e;
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith(answer(request));
});
