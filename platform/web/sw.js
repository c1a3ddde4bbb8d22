"use strict";
// The page's service worker: it keeps a copy of every file of the page so
// that the page runs without a network once it has been loaded. Each request
// goes to the network first (the server is asked whether the file changed),
// so a new version replaces the kept one on the first load that reaches it;
// without a network the kept copy answers.
const CACHE = "odelab";
// The page, its code and the program's script, kept at once; the program and
// its data files (odelab.wasm, odelab.data) are kept as the page fetches them.
const FILES = ["./", "index.html", "page.mjs", "page_logic.mjs", "odelab.js",
  "manifest.webmanifest", "icon-128.png", "icon-256.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith(fetch(request.url, { cache: "no-cache" }).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true })
    .then((kept) => kept || Response.error())));
});
