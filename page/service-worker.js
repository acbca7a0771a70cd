// Keeps the page's files for playing without the network, and plays from
// them: every file of one build, kept in a cache named after the build's
// content (the build writes the hash below), so a visit never mixes two
// builds, however the host caches its files. Each visit asks the host for
// a new worker; a new build's worker fetches all of its files past every
// cache of the browser and waits until the page, its game loaded, hands
// it the next start ('take-over'), then drops the old build's cache. The
// first worker of a visitor takes over at once. Every address is relative
// to the worker's own, so the game plays from any folder of any static
// host.
var kCache = 'glidonaut-@GLIDONAUT_BUILD_HASH@';
var kFiles = ['./'@GLIDONAUT_PAGE_FILES@];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(kCache).then(function(cache) {
    return cache.addAll(kFiles.map(function(file) { return new Request(file, {cache: 'reload'}); }));
  }).then(function() {
    if (!self.registration.active) return self.skipWaiting();
  }));
});

self.addEventListener('message', function(event) {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf('glidonaut-') === 0 && name !== kCache;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// The page with any query (?scene=, say) is the page. What the build does
// not hold comes from the network.
self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache).then(function(cache) {
    var page = request.mode === 'navigate';
    return cache.match(page ? 'index.html' : request, {ignoreSearch: page});
  }).then(function(kept) {
    return kept || fetch(request);
  }));
});
