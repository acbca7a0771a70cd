# The files of the page the build writes: the page, its script, the
# module, the data package, the favicon, and the installable app's
# manifest and icons. The service worker keeps every one of them for
# offline play and names its cache after their content
# (service_worker.cmake), and the zip holds them with the worker.
set(GLIDONAUT_WEB_PAGE_FILES index.html glidonaut.js glidonaut.wasm glidonaut.data favicon.png
    manifest.webmanifest icon-192.png icon-512.png)
