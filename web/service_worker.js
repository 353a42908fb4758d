// Halvora's service worker: the page's files, kept in a cache named by the page's
// version, so a second visit starts without the network. A new version (another
// service worker, as its version differs) fetches its files into a cache of its
// own, then takes over and drops the old cache. web/offline.cmake fills in the
// version and the files.
const VERSION = 'halvora-@HALVORA_PAGE_VERSION@';
const FILES = [@HALVORA_PAGE_FILES@];

self.addEventListener('install', (event) => {
    // Checked with the server, so the cache holds this version's bytes; the page has
    // just fetched them, and the browser's HTTP cache answers from its copies
    event.waitUntil(caches.open(VERSION)
        .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name.startsWith('halvora-') && name !== VERSION)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The page's files from this version's cache, all of one version; the browser
// looks for a new service worker at each visit, and the page reloads when one
// takes over before Play
self.addEventListener('fetch', (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
    const scope = new URL(self.registration.scope);
    let file = url.pathname.slice(scope.pathname.length);
    if (file === '') file = 'halvora.html';
    if (!FILES.includes(file)) return;
    event.respondWith(caches.match(file, { cacheName: VERSION }).then((kept) => kept || fetch(event.request)));
});
