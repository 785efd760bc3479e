// Keeps the whole game in the browser's cache once it has loaded, so it opens with no network and
// from a phone's home screen. A new build has a new version (make web writes it), which replaces the
// cached files on the next visit with a network.
const VERSION = '@BUILD_VERSION@';
const CACHE = 'echo-army-' + VERSION;
const FILES = ['./', 'index.html', 'echo-army.js', 'echo-army.wasm', 'echo-army.data', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('echo-army-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
