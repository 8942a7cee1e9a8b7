// Keeps the game playable offline: every file of the build this browser runs is kept in a cache
// named by the build's content hash. A new build is a new sw.js (its hash changes), which fills a
// new cache while the old one still serves; once it takes over, the old caches are removed and
// the next start runs the new build. tools/web/finish_web_build.py fills in the hash and the file list.
"use strict";

const BUILD = "@BUILD_HASH@";
const CACHE = "tumblefist-" + BUILD;
const FILES = @BUILD_FILES@;
// The page registers the worker with the build this browser runs (sw.js?build=index-compat where
// the fast one cannot run): the other build's code is of no use here and stays on the server.
const RUNS = new URL(self.location.href).searchParams.get("build") === "index-compat" ? "index-compat" : "index";
const UNUSED = RUNS === "index"
  ? ["index-compat.js", "index-compat.wasm", "index-compat.data"]
  : ["index.js", "index.wasm"].concat(FILES.includes("index-compat.data") ? ["index.data"] : []);
const KEPT = FILES.filter((f) => !UNUSED.includes(f));

self.addEventListener("install", (event) => {
  // "no-cache" asks the server whether each file changed (a 304 costs next to nothing right
  // after the page downloaded them) instead of trusting an HTTP cache that may hold the last build.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(KEPT.map((f) => new Request(f, { cache: "no-cache" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("tumblefist-") && k !== CACHE)
                                      .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The build's files come from the cache (the page's address with any options is index.html);
// anything else goes to the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  let path = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  if (request.mode === "navigate" || path === "") path = "index.html";
  if (!FILES.includes(path)) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(path))
      .then((hit) => hit || fetch(request)));
});

// The page asks which build this worker serves (the tests, and the page's log line).
self.addEventListener("message", (event) => {
  if (event.data === "build") event.source.postMessage({ build: BUILD });
});
