// The service worker: keeps each build of the site in a cache of its own, so that the page works offline
// and every tab runs the build it started with to its end. `make web` writes the build's name and files in.
// The page asks for every file after its start by an address that names its build, and gets it from that
// build's cache, which stays while any tab of that build is open. A new build is taken in beside the old
// one, and takes over once no tab is left that the old one serves: a tab of the old build plays on with its
// own files and is told that a new version is ready; a new tab asks the server for the page first, so that
// it starts with the newest build at once, served from the newest build's cache. (A service worker that
// took over at once would hold back every request of the old tabs until its own were done.)
/* eslint-env serviceworker */
'use strict';

const BUILD = 'unbuilt';
const FILES = ['./'];
const PREFIX = 'quintet-build-';
const CACHE = `${PREFIX}${BUILD}`;
// Which build each open tab runs, kept where a restarted service worker finds it: { client id: build }.
const TABS = 'quintet-tabs';
const TABS_ENTRY = './tabs.json';
// How long a new tab waits for the server before it starts from the cache.
const NAVIGATION_WAIT_MS = 3000;

self.addEventListener('install', (event) => {
  // Every file from the server itself, not from the browser's cache: the build's own, all or none.
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    self.clients
      .claim()
      .then(() => dropUnused())
      .then(() => self.clients.matchAll({ type: 'window' }))
      .then((windows) => windows.forEach((client) => client.postMessage({ activated: BUILD }))),
  );
});

// The tabs' builds are read and written one change at a time.
let tabsChanging = Promise.resolve();
function changeTabs(change) {
  tabsChanging = tabsChanging.then(async () => {
    const cache = await caches.open(TABS);
    const kept = await cache.match(TABS_ENTRY);
    const tabs = kept ? await kept.json().catch(() => ({})) : {};
    const changed = await change(tabs);
    await cache.put(TABS_ENTRY, new Response(JSON.stringify(changed), { headers: { 'content-type': 'application/json' } }));
  });
  return tabsChanging;
}

// Drops the tabs that are closed, and the caches of builds that no open tab runs (this build's stays).
function dropUnused() {
  return changeTabs(async (tabs) => {
    const open = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    const kept = Object.fromEntries(open.filter((client) => tabs[client.id]).map((client) => [client.id, tabs[client.id]]));
    const used = new Set([CACHE, ...Object.values(kept).map((build) => `${PREFIX}${build}`)]);
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith('quintet-') && name !== TABS && !used.has(name)).map((name) => caches.delete(name)));
    return kept;
  });
}

// A tab says which build it runs when it starts, and again when another service worker takes over.
self.addEventListener('message', (event) => {
  // A tab asks a build that came after it which it is.
  if (event.data?.ask) event.source?.postMessage({ installed: BUILD });
  const build = event.data?.tab;
  if (typeof build !== 'string' || !event.source) return;
  event.waitUntil(changeTabs((tabs) => ({ ...tabs, [event.source.id]: build })).then(() => dropUnused()));
});

// The page itself: the server's newest, else this build's.
async function page(request) {
  const cache = await caches.open(CACHE);
  try {
    const wait = new Promise((resolve, reject) => setTimeout(() => reject(new Error('the server is slow')), NAVIGATION_WAIT_MS));
    const answer = await Promise.race([fetch(request.url, { cache: 'no-cache', credentials: 'same-origin' }), wait]);
    if (answer.ok) return answer;
  } catch {
    // Offline, or too slow: this build's page.
  }
  return (await cache.match(request, { ignoreSearch: true })) ?? (await cache.match('./')) ?? fetch(request);
}

// A file of a build: from that build's cache, else the server's.
async function file(request) {
  const build = new URL(request.url).searchParams.get('build');
  const names = await caches.keys();
  const name = build && names.includes(`${PREFIX}${build}`) ? `${PREFIX}${build}` : build ? null : CACHE;
  const cache = name ? await caches.open(name) : null;
  return (await cache?.match(request, { ignoreSearch: true })) ?? fetch(request);
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === 'navigate' ? page(request) : file(request));
});
