# Run after each page's module is linked: Emscripten's loader of the data
# package names the package by the full path it was written to, and gives
# it a random id for the browser's package cache. The loader is made to name
# it by its file name, as the page fetches it, and the id is taken from the
# package's content, so that two builds of the same sources in any folders
# write the same script.
#
#   cmake -DFOLDER=build/web -P page/data_loader.cmake
set(script "${FOLDER}/glidonaut.js")
set(data "${FOLDER}/glidonaut.data")
file(READ "${script}" text)
string(REPLACE "${FOLDER}/glidonaut.data" "glidonaut.data" text "${text}")
string(FIND "${text}" "${FOLDER}" left)
if(NOT left EQUAL -1)
    message(FATAL_ERROR "data_loader.cmake: ${script} still names the folder ${FOLDER}")
endif()
file(SHA256 "${data}" hash)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id "${hash}")
string(REGEX REPLACE "(\"package_uuid\":\")[0-9a-f-]+\"" "\\1${id}\"" fixed "${text}")
if(fixed STREQUAL text AND NOT text MATCHES "\"package_uuid\":\"${id}\"")
    message(FATAL_ERROR "data_loader.cmake: no package id found in ${script}")
endif()
file(WRITE "${script}" "${fixed}")
