# Writes the page's service worker into FOLDER from TEMPLATE, its cache
# named after the content of the page's files there: a rebuilt game with
# any file changed gets a new name, the same build the same one.
#
# cmake -DFOLDER=build/web -DTEMPLATE=page/service-worker.js -P page/service_worker.cmake
# The worker's list of the files it keeps is written from the same list.
include(${CMAKE_CURRENT_LIST_DIR}/page_files.cmake)
set(hashes "")
set(GLIDONAUT_PAGE_FILES "")
foreach(file ${GLIDONAUT_WEB_PAGE_FILES})
    file(SHA256 ${FOLDER}/${file} hash)
    string(APPEND hashes "${file} ${hash}\n")
    string(APPEND GLIDONAUT_PAGE_FILES ", '${file}'")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 GLIDONAUT_BUILD_HASH)
configure_file(${TEMPLATE} ${FOLDER}/service-worker.js @ONLY)
