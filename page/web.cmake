# The browser build, as the target `web` of the desktop build (make web
# builds it): write_favicon makes the favicon, the data folder is
# gathered, and the game is compiled to WebAssembly by the project in page/
# through Emscripten's emcmake, with the source of the glyphs the build
# rendered (tools/) compiled in, as the desktop game has them. Out come
# build/web/ (the page, its script, the module, the data package, the
# favicon, the app's manifest and icons and the service worker that keeps
# them for offline play) and the same files in
# build/glidonaut-web.zip, for any static web host; and build/web-test/,
# the same page with the fixed scenes and timed frames that the browser
# tests and the benchmarks load, which never goes to players. Debian's
# Emscripten needs Debian's Node modules on the path.
find_program(GLIDONAUT_EMCMAKE emcmake)

set(GLIDONAUT_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(GLIDONAUT_WEB_TEST_DIR ${CMAKE_BINARY_DIR}/web-test)
set(GLIDONAUT_WEB_ZIP ${CMAKE_BINARY_DIR}/glidonaut-web.zip)
set(web_work ${CMAKE_BINARY_DIR}/web-work)
include(${PROJECT_SOURCE_DIR}/page/page_files.cmake)
set(web_page_files ${GLIDONAUT_WEB_PAGE_FILES} service-worker.js)
cmake_host_system_information(RESULT web_jobs QUERY NUMBER_OF_LOGICAL_CORES)

# The page is written with the picture's size the game draws at, read from
# the game's own constants.
file(STRINGS ${PROJECT_SOURCE_DIR}/src/geom/view.h screen_size REGEX "^const int kScreen(Width|Height) = [0-9]+;")
string(REGEX MATCH "kScreenWidth = ([0-9]+)" found "${screen_size}")
set(GLIDONAUT_PICTURE_WIDTH ${CMAKE_MATCH_1})
string(REGEX MATCH "kScreenHeight = ([0-9]+)" found "${screen_size}")
set(GLIDONAUT_PICTURE_HEIGHT ${CMAKE_MATCH_1})
if(NOT GLIDONAUT_PICTURE_WIDTH OR NOT GLIDONAUT_PICTURE_HEIGHT)
    message(FATAL_ERROR "src/geom/view.h no longer says kScreenWidth and kScreenHeight as the page reads them")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/geom/view.h)
configure_file(${PROJECT_SOURCE_DIR}/page/index.html ${web_work}/index.html @ONLY)

if(GLIDONAUT_EMCMAKE)
    set(data_copies)
    foreach(name ${GLIDONAUT_DATA_FILES})
        list(APPEND data_copies COMMAND ${CMAKE_COMMAND} -E copy_if_different
             ${PROJECT_SOURCE_DIR}/data/${name} ${web_work}/data/${name})
    endforeach()
    # The installable app's manifest and icons (made by scripts/make-assets)
    # beside both pages; each page's service worker is written last, its
    # cache named after what the build made.
    set(web_app_copies)
    foreach(dir ${GLIDONAUT_WEB_DIR} ${GLIDONAUT_WEB_TEST_DIR})
        list(APPEND web_app_copies COMMAND ${CMAKE_COMMAND} -E copy_if_different
             ${PROJECT_SOURCE_DIR}/page/manifest.webmanifest ${PROJECT_SOURCE_DIR}/page/icons/icon-192.png
             ${PROJECT_SOURCE_DIR}/page/icons/icon-512.png ${dir})
    endforeach()
    # The browser build's own make runs its own jobs, apart from the
    # make that started it.
    set(emscripten_env ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
        NODE_PATH=/usr/share/nodejs)
    add_custom_target(web
        COMMAND ${CMAKE_COMMAND} -E make_directory ${web_work}/data ${GLIDONAUT_WEB_DIR}
                ${GLIDONAUT_WEB_TEST_DIR}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${web_work}/data/glyphs
        COMMAND $<TARGET_FILE:write_favicon>
                ${PROJECT_SOURCE_DIR}/data/${GLIDONAUT_ICON_FILE} ${GLIDONAUT_WEB_DIR}/favicon.png
        ${data_copies}
        COMMAND ${emscripten_env} ${GLIDONAUT_EMCMAKE} ${CMAKE_COMMAND}
                -S ${PROJECT_SOURCE_DIR}/page -B ${web_work}/page -DCMAKE_BUILD_TYPE=Release
                -DGLIDONAUT_WEB_DATA=${web_work}/data -DGLIDONAUT_WEB_OUT=${GLIDONAUT_WEB_DIR}
                -DGLIDONAUT_WEB_TEST_OUT=${GLIDONAUT_WEB_TEST_DIR}
                -DGLIDONAUT_WEB_GLYPH_SOURCE=${GLIDONAUT_GLYPH_SOURCE}
                > ${web_work}/configure.log
        COMMAND ${emscripten_env} ${CMAKE_COMMAND} --build ${web_work}/page --parallel ${web_jobs}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_work}/index.html
                ${GLIDONAUT_WEB_DIR}/index.html
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_work}/index.html
                ${GLIDONAUT_WEB_DIR}/favicon.png ${GLIDONAUT_WEB_TEST_DIR}
        ${web_app_copies}
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${GLIDONAUT_WEB_DIR}
                -DTEMPLATE=${PROJECT_SOURCE_DIR}/page/service-worker.js
                -P ${PROJECT_SOURCE_DIR}/page/service_worker.cmake
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${GLIDONAUT_WEB_TEST_DIR}
                -DTEMPLATE=${PROJECT_SOURCE_DIR}/page/service-worker.js
                -P ${PROJECT_SOURCE_DIR}/page/service_worker.cmake
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${GLIDONAUT_WEB_DIR} "-DFILES=${web_page_files}"
                -DSTAGE=${web_work}/zip -DZIP=${GLIDONAUT_WEB_ZIP}
                -P ${PROJECT_SOURCE_DIR}/page/pack.cmake
        COMMAND ${CMAKE_COMMAND} -E echo
                "The browser build is in ${GLIDONAUT_WEB_DIR}/ and ${GLIDONAUT_WEB_ZIP}"
        DEPENDS write_favicon ${GLIDONAUT_GLYPH_SOURCE}
        VERBATIM)
else()
    add_custom_target(web
        COMMAND ${CMAKE_COMMAND} -E echo
                "The browser build needs Emscripten (emcmake); scripts/install-deps.sh installs it"
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
endif()
