// Keeps Trivane's page and build in the browser's cache so that, after one visit, the game
// also starts without a connection. Every request goes to the network first (a new build is
// taken at once) and falls back to the cached copy when the network does not answer. A copy
// that cannot be kept (a full store) never costs the page the network's answer.
"use strict";

const CACHE = "trivane-build";

// The files to keep, as the build wrote them beside the page (the same list it copies there).
async function precacheFiles() {
  try {
    const response = await fetch("precache.json", {cache: "no-cache"});
    const files = await response.json();
    return Array.isArray(files) ? files : [];
  } catch (error) {
    return [];
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    try {
      const cache = await caches.open(CACHE);
      const files = await precacheFiles();
      // One missing file does not stop the others from being kept.
      await Promise.all(files.map((file) => cache.add(new Request(file, {cache: "no-cache"})).catch(() => {})));
    } catch (error) {
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

// Keeps a copy of a good answer when the store has room; a failure only means no copy.
async function keep(request, response) {
  try {
    const cache = await caches.open(CACHE);
    await cache.put(request, response);
  } catch (error) {
  }
}

async function cachedCopy(request) {
  try {
    const cache = await caches.open(CACHE);
    return (await cache.match(request, {ignoreSearch: true})) ??
      (request.mode === "navigate" ? await cache.match("./") : undefined);
  } catch (error) {
    return undefined;
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    let response;
    try {
      response = await fetch(request);
    } catch (error) {
      const cached = await cachedCopy(request);
      if (cached) return cached;
      throw error;
    }
    if (response.ok) event.waitUntil(keep(request, response.clone()));
    return response;
  })());
});
