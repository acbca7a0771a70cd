# The install rules, shared by `cmake --install` and the Debian package.
#
# Two layouts of the same files. By default the launcher goes to bin/ and
# the data to share/glidonaut/, which suits a prefix in the home folder or
# /usr/local. The Debian package uses Debian's layout for games: the
# launcher in games/ and the data in share/games/glidonaut/. The program
# itself is started by the launcher only, so it lives in
# libexec/glidonaut/ in both.
include(GNUInstallDirs)

option(GLIDONAUT_DEB_PACKAGE
    "Install in Debian's layout for games and set up the .deb package (make package)" OFF)
set(GLIDONAUT_HOMEPAGE "https://glidonaut.example.org/" CACHE STRING
    "The game's web site; the AppStream screenshots are its screenshots/ folder")
set(GLIDONAUT_APPSTREAM_ID "org.example.glidonaut" CACHE STRING
    "The AppStream component id, in reverse-domain form")

if(GLIDONAUT_DEB_PACKAGE)
    set(GLIDONAUT_LAUNCHER_DIR games)
    set(GLIDONAUT_SHARE_DIR share/games/glidonaut)
else()
    set(GLIDONAUT_LAUNCHER_DIR ${CMAKE_INSTALL_BINDIR})
    set(GLIDONAUT_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/glidonaut)
endif()
set(GLIDONAUT_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/glidonaut)
set(GLIDONAUT_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/glidonaut)

# The changelog is where a release is recorded: its newest entry gives the
# release date to the AppStream metadata and the manual page, and must name
# the version this tree builds.
file(STRINGS dist/changelog GLIDONAUT_CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT GLIDONAUT_CHANGELOG_HEAD MATCHES "^glidonaut \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "dist/changelog does not begin with the entry of version ${PROJECT_VERSION}")
endif()
file(STRINGS dist/changelog GLIDONAUT_CHANGELOG_TRAILER REGEX "^ -- " LIMIT_COUNT 1)
if(NOT GLIDONAUT_CHANGELOG_TRAILER MATCHES
        "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "dist/changelog: no maintainer and date line in its newest entry")
endif()
set(GLIDONAUT_MAINTAINER "${CMAKE_MATCH_1}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_3} month)
math(EXPR month "${month} + 1")
string(LENGTH "${CMAKE_MATCH_2}" day_digits)
set(day ${CMAKE_MATCH_2})
if(day_digits EQUAL 1)
    set(day 0${day})
endif()
if(month LESS 10)
    set(month 0${month})
endif()
set(GLIDONAUT_RELEASE_DATE "${CMAKE_MATCH_4}-${month}-${day}")

# The game is made and tested on sdl12-compat, the SDL 1.2 interface on top
# of SDL 2. Debian keeps that library in a folder of its own, while the
# classic SDL 1.2 (libsdl1.2debian) takes the common name in the library
# folder when it is installed. The installed program names the compat
# library's folder as its run path, which the dynamic loader searches before
# the common folders, so the classic library is never the one loaded.
pkg_get_variable(GLIDONAUT_SDL_LIBDIR sdl libdir)
set(GLIDONAUT_SDL_COMPAT_DIR ${GLIDONAUT_SDL_LIBDIR}/sdl12-compat)
if(EXISTS ${GLIDONAUT_SDL_COMPAT_DIR}/libSDL-1.2.so.0)
    set_target_properties(glidonaut PROPERTIES INSTALL_RPATH ${GLIDONAUT_SDL_COMPAT_DIR})
elseif(GLIDONAUT_DEB_PACKAGE)
    message(FATAL_ERROR "No sdl12-compat library in ${GLIDONAUT_SDL_COMPAT_DIR}: "
        "the package would run on whichever SDL 1.2 is installed")
endif()

file(RELATIVE_PATH GLIDONAUT_SHARE_FROM_BIN
    /prefix/${GLIDONAUT_LAUNCHER_DIR} /prefix/${GLIDONAUT_SHARE_DIR})
file(RELATIVE_PATH GLIDONAUT_PROGRAM_FROM_BIN
    /prefix/${GLIDONAUT_LAUNCHER_DIR} /prefix/${GLIDONAUT_PROGRAM_DIR}/glidonaut)
configure_file(dist/glidonaut.in glidonaut-launcher @ONLY)

set(GLIDONAUT_DATA_PATH ${CMAKE_INSTALL_PREFIX}/${GLIDONAUT_SHARE_DIR}/data)
configure_file(dist/glidonaut.6.in glidonaut.6 @ONLY)
configure_file(dist/glidonaut.metainfo.xml.in ${GLIDONAUT_APPSTREAM_ID}.metainfo.xml @ONLY)

# Manual pages and changelogs are installed compressed, without a time stamp
# in the archive, so that the same sources give the same files.
set(GLIDONAUT_COMPRESSED)
foreach(source ${CMAKE_CURRENT_BINARY_DIR}/glidonaut.6 ${CMAKE_CURRENT_SOURCE_DIR}/dist/changelog)
    get_filename_component(name ${source} NAME)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/compressed
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMAND gzip -9nf ${copy}
        DEPENDS ${source} VERBATIM)
    list(APPEND GLIDONAUT_COMPRESSED ${copy}.gz)
endforeach()
add_custom_target(glidonaut_compressed_docs ALL DEPENDS ${GLIDONAUT_COMPRESSED})

install(TARGETS glidonaut RUNTIME DESTINATION ${GLIDONAUT_PROGRAM_DIR})
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/glidonaut-launcher
    DESTINATION ${GLIDONAUT_LAUNCHER_DIR} RENAME glidonaut)
list(TRANSFORM GLIDONAUT_DATA_FILES PREPEND data/ OUTPUT_VARIABLE glidonaut_data_paths)
install(FILES ${glidonaut_data_paths}
    DESTINATION ${GLIDONAUT_SHARE_DIR}/data)
install(FILES dist/glidonaut.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
    install(FILES dist/icons/${size}x${size}/glidonaut.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES dist/icons/scalable/glidonaut.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${GLIDONAUT_APPSTREAM_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/compressed/glidonaut.6.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES dist/copyright ${CMAKE_CURRENT_BINARY_DIR}/compressed/changelog.gz
    DESTINATION ${GLIDONAUT_DOC_DIR})

if(GLIDONAUT_DEB_PACKAGE)
    include(dist/package.cmake)
endif()
