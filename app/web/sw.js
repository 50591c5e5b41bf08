// The installed game's service worker: keeps every part of the page of one build in a cache
// named by that build and serves them from there first, so the game starts and plays with no
// network. The build writes BUILD and PARTS (app/web/service-worker.cmake).
//
// One build per page: a new build's worker fills a cache of its own beside the old one and then
// waits; the browser makes it the active worker only once no page the old worker serves is open
// (no skipWaiting), so a page that is still loading keeps getting its .js, .wasm and .data from
// the cache its index.html came from, and the old cache goes only when no page can still ask it.
// Other GETs on this origin (each world's music, test scripts) are kept in the build's cache the
// first time they are fetched and come from there after.
"use strict";

const BUILD = "@DRAKEFEAST_BUILD@";
// Each part's SHA-256: what the install fetches must be these bytes, so a cache never holds parts
// of two builds, even when the server is being updated while it fills.
const PARTS = @DRAKEFEAST_PARTS@;
const PREFIX = "drakefeast-";
const CACHE = PREFIX + BUILD;
const scope = new URL(self.registration.scope);
const pageUrl = new URL("index.html", scope).href;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

// Asked again ("no-cache"), the HTTP cache answers with what the page has just downloaded when the
// server says it is unchanged.
async function keepPart(cache, name, digest) {
  const url = new URL(name, scope);
  const response = await fetch(url, { cache: "no-cache" });
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  const bytes = await response.arrayBuffer();
  if ((await sha256(bytes)) !== digest) throw new Error(`${name}: the server sends other bytes than build ${BUILD}'s`);
  // The bytes kept are the decoded ones: how they travelled (compressed, their length then) goes.
  const headers = new Headers(response.headers);
  headers.delete("Content-Encoding");
  headers.delete("Content-Length");
  await cache.put(url, new Response(bytes, { status: 200, statusText: "OK", headers }));
}

// What a page fetched beyond the parts (music, say) comes along from an older cache: asked again
// with what the server said of it then (ETag, Last-Modified), an unchanged file is carried over
// without its bytes; a changed one is kept anew; one the server no longer has is left behind.
async function carryOver(cache) {
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX) || name === CACHE) continue;
    const old = await caches.open(name);
    for (const request of await old.keys()) {
      if (Object.hasOwn(PARTS, request.url.slice(scope.href.length)) || (await cache.match(request))) continue;
      const kept = await old.match(request);
      const headers = {};
      if (kept.headers.has("ETag")) headers["If-None-Match"] = kept.headers.get("ETag");
      else if (kept.headers.has("Last-Modified")) headers["If-Modified-Since"] = kept.headers.get("Last-Modified");
      const now = await fetch(request.url, { headers }).catch(() => null);
      if (now?.status === 304) await cache.put(request, kept);
      else if (now && keepable(now)) await cache.put(request, now);
    }
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(Object.entries(PARTS).map(([name, digest]) => keepPart(cache, name, digest)));
      await carryOver(cache);
    } catch (e) {
      await caches.delete(CACHE);  // half a build is never served: the next visit tries again
      throw e;
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    let update = false;
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) {
        update = true;
        await caches.delete(name);
      }
    }
    // The first worker takes the page that registered it, which has loaded everything already, so
    // that the music it fetches from now on is kept. An update has no open page of its own to take.
    if (!update) await self.clients.claim();
  })());
});

function keepable(response) {
  return response.status === 200 && response.type === "basic" && !response.redirected;
}

async function respond(event, url) {
  const cache = await caches.open(CACHE);
  const path = url.origin + url.pathname;  // the page keeps its ?script= and its #
  const page = event.request.mode === "navigate" && (path === scope.href || path === pageUrl);
  const kept = await cache.match(page ? pageUrl : event.request);
  if (kept) return kept;
  const response = await fetch(event.request);
  if (!page && keepable(response)) event.waitUntil(cache.put(event.request, response.clone()));
  return response;
}

// Only this origin's GETs under the page's folder; a request to another host is the browser's.
self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== scope.origin || !url.href.startsWith(scope.href)) return;
  event.respondWith(respond(event, url));
});
