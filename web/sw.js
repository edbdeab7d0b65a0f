// The service worker: keeps the whole site in a cache named by its build, so that the page works offline
// and never mixes the files of two builds. `make web` writes the build's name and its files in here.
// A new build is taken into the cache beside the old one while the old one serves the page; the page
// hands over to it at its next start and loads again (app.js), so each page runs one build throughout.
/* eslint-env serviceworker */
'use strict';

const BUILD = 'unbuilt';
const FILES = ['./'];
const CACHE = `quintet-${BUILD}`;

self.addEventListener('install', (event) => {
  // Every file from the server itself, not from the browser's cache: the build's own, all or none.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((key) => key.startsWith('quintet-') && key !== CACHE).map((key) => caches.delete(key))))
      .then(() => self.clients.claim()),
  );
});

// The page's word, at its start, that a waiting build may take over.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The advisor's worker differs from the game's by its address's query only: the same file.
  event.respondWith(
    caches.open(CACHE).then(async (cache) => (await cache.match(request, { ignoreSearch: true })) ?? fetch(request)),
  );
});
