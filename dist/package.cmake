# The Debian package, made by CPack's DEB generator from the install rules:
# `make package` configures a build with GLIDONAUT_DEB_PACKAGE on and runs
# cpack there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glidonaut)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Glidonaut developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GLIDONAUT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${GLIDONAUT_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "build the ground piece by piece, then glide over it
Glidonaut is a small 2D action game for one player. A level is played in
two parts. First you build the ground: each press of a key adds a straight
piece of track whose direction swings back and forth on its own, so timing
the press is the whole skill of building. Then you drive: a round glidonaut
falls, bounces off your pieces and can jump high off any upward-facing
surface; touch every triangle of the level.

The menu offers ten stages, always laid out the same way, and a random
level.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The libraries the program needs are found by dpkg-shlibdeps on the staged
# program (dist/package-staged.cmake). The game needs no font package: the
# glyphs of its text are rendered at build time and compiled in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package-staged.cmake)
set(CPACK_GLIDONAUT_STRIP ${CMAKE_STRIP})
set(CPACK_GLIDONAUT_PROGRAM ${GLIDONAUT_PROGRAM_DIR}/glidonaut)
set(CPACK_GLIDONAUT_SDL_LIBRARY ${GLIDONAUT_SDL_COMPAT_DIR}/libSDL-1.2.so.0)
set(CPACK_GLIDONAUT_SOURCE_DIR ${PROJECT_SOURCE_DIR})

# What SDL 2 (under sdl12-compat) opens by name at run time rather than
# linking: of that list, Debian's SDL 2 links the X11, Wayland and sound
# libraries it needs, and the bus and udev libraries come with those. The
# OpenGL window needs libGL.so.1 on X11 and libEGL.so.1 on Wayland (with
# libOpenGL.so.0, which the program links), and nothing SDL depends on
# brings either. The rest of the list (OpenGL ES, Vulkan, PipeWire) serves
# what the game does not use, or has a linked fallback (PulseAudio).
set(CPACK_GLIDONAUT_LOADED_LIBRARIES
    ${GLIDONAUT_SDL_LIBDIR}/libGL.so.1 ${GLIDONAUT_SDL_LIBDIR}/libEGL.so.1)

# The run path to sdl12-compat's own folder is what lintian warns against in
# general; the package says why it is meant (see the overrides file).
configure_file(${CMAKE_CURRENT_LIST_DIR}/glidonaut.lintian-overrides.in
    lintian-overrides @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME glidonaut)

include(CPack)
