# Writes the page's service worker into FOLDER from TEMPLATE, its cache
# named after the content of the page's files there: a rebuilt game with
# any file changed gets a new name, the same build the same one.
#
# cmake -DFOLDER=build/web -DTEMPLATE=web/service-worker.js -P web/service_worker.cmake
set(hashes "")
foreach(file index.html glidonaut.js glidonaut.wasm glidonaut.data favicon.png
        manifest.webmanifest icon-192.png icon-512.png)
    file(SHA256 ${FOLDER}/${file} hash)
    string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 GLIDONAUT_BUILD_HASH)
configure_file(${TEMPLATE} ${FOLDER}/service-worker.js @ONLY)
