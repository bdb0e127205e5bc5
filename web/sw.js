// Keeps Trivane's page and build in the browser's cache so that, after one visit, the game
// also starts without a connection. Every request goes to the network first (a new build is
// taken at once) and falls back to the cached copy when the network fails or has not answered
// within NETWORK_WAIT_MS (a stalled connection), the network's late answer still refreshing the
// copy. The pages are told whether the network answers. A copy that cannot be kept (a full
// store) never costs the page the network's answer.
"use strict";

const CACHE = "trivane-build";
// How long a request waits for the network before a kept copy answers it.
const NETWORK_WAIT_MS = 3000;
const TIMED_OUT = "timed out";

// Whether the network's last answer failed or was too late; while it is, a kept copy answers at
// once (the network is still asked, for the copy and for this flag).
let networkDown = false;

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

// Tells every page whether the network answers, when that changes.
async function noteNetwork(down) {
  if (down === networkDown) return;
  networkDown = down;
  try {
    const pages = await self.clients.matchAll({type: "window", includeUncontrolled: true});
    for (const page of pages) page.postMessage({type: "trivane-connection", down});
  } catch (error) {
  }
}

// A page that starts asks, as the news may have come before it listened.
self.addEventListener("message", (event) => {
  if (event.data?.type === "trivane-connection") event.source?.postMessage({type: "trivane-connection", down: networkDown});
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const fromNetwork = fetch(request);
    // The copy is taken before the page reads the answer (this runs first among its handlers).
    event.waitUntil(fromNetwork.then((response) => {
      noteNetwork(false);
      return response.ok ? keep(request, response.clone()) : undefined;
    }, () => noteNetwork(true)));
    const wait = new Promise((done) => setTimeout(done, networkDown ? 0 : NETWORK_WAIT_MS, TIMED_OUT));
    const first = await Promise.race([fromNetwork.catch(() => undefined), wait]);
    if (first instanceof Response) return first;
    const cached = await cachedCopy(request);
    if (cached) {
      if (first === TIMED_OUT) noteNetwork(true);
      return cached;
    }
    return fromNetwork;
  })());
});
