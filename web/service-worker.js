// Keeps the page's files for playing without the network. Every file is
// asked of the network first, so that a rebuilt game is what the next
// visit plays; when the network does not answer, the files come from the
// cache this build filled when it was installed, all of one build. The
// cache is named after the build's content (the build writes the hash
// below), so a new build fills a cache of its own and the old one is
// dropped once the new worker takes over. Every address is relative to
// the worker's own, so the game plays from any folder of any static host.
var kCache = 'glidonaut-@GLIDONAUT_BUILD_HASH@';
var kFiles = ['./', 'index.html', 'glidonaut.js', 'glidonaut.wasm', 'glidonaut.data',
              'favicon.png', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(kCache).then(function(cache) {
    return cache.addAll(kFiles.map(function(file) { return new Request(file, {cache: 'reload'}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf('glidonaut-') === 0 && name !== kCache;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// The page with any query (?scene=, say) is the page.
self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(function(error) {
    return caches.open(kCache).then(function(cache) {
      var page = request.mode === 'navigate';
      return cache.match(page ? 'index.html' : request, {ignoreSearch: page});
    }).then(function(kept) {
      if (kept) return kept;
      throw error;
    });
  }));
});
