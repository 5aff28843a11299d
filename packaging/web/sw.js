// Keeps the page's files for offline play. A new build has another version, so the browser
// installs this worker again at the next visit: it fetches the new files, takes over at once and
// drops the old ones, and the start after that plays the new version.
const VERSION = "@SOLOPOOL_VERSION@";
const CACHE = "solopool-" + VERSION;
const FILES = ["./", @SOLOPOOL_FILES@, "./files.json"];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches.keys()
            .then((names) => Promise.all(names.filter((n) => n.startsWith("solopool-") && n !== CACHE).map((n) => caches.delete(n))))
            .then(() => self.clients.claim()));
});

// The page's own files from the cache (the address's flags do not make another page); anything
// else from the network.
self.addEventListener("fetch", (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
    const key = new Request(url.origin + url.pathname);
    event.respondWith(
        caches.open(CACHE).then((cache) => cache.match(key).then((hit) => hit || fetch(event.request))));
});
