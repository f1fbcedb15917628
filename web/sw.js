// The page's service worker: keeps this build's files so that the game plays offline after
// a first visit. It keeps the page and everything before the first frame when it installs
// (the browser has them already: its cache answers), and every hashed file the page fetches
// later; hashed files come from its cache from then on. The page, its manifest and this
// worker go to the network first (revalidated) and to the cache when there is no network.
// A build's worker drops the caches of the builds before it.
'use strict';

const kCache = 'wedding-' + self.weddingBuild.name;
const kHashed = /\.[0-9a-f]{16}\.[a-z0-9]+$/;
const kFirst = ['./', ...self.weddingBuild.first];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFirst)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('wedding-') && n !== kCache).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The page names what it fetched before this worker looked after it.
self.addEventListener('message', (event) => {
  const urls = (event.data && Array.isArray(event.data.keep) ? event.data.keep : []).filter((u) => kHashed.test(u));
  event.waitUntil(caches.open(kCache).then(async (cache) => {
    for (const url of urls) if (!(await cache.match(url))) await cache.add(url).catch(() => {});
  }));
});

async function hashedFile(request) {
  const cache = await caches.open(kCache);
  const kept = await cache.match(request);
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok) await cache.put(request, response.clone()).catch(() => {});
  return response;
}

async function revalidated(request) {
  try {
    const response = await fetch(request);
    if (response.ok && request.mode === 'navigate') {
      const cache = await caches.open(kCache);
      await cache.put('./', response.clone()).catch(() => {});
    }
    return response;
  } catch (offline) {
    const kept = await caches.match(request.mode === 'navigate' ? './' : request, {ignoreSearch: true});
    if (kept) return kept;
    throw offline;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(kHashed.test(url.pathname) ? hashedFile(request) : revalidated(request));
});
