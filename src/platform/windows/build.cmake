# The Windows game, cross-compiled with mingw-w64 (windows/toolchain.cmake
# names the compilers and the prefix of the Windows libraries): the game's
# own sources and the Windows platform, against SDL 1.2 and SDL_mixer 1.2
# as DLLs, Windows' OpenGL, GLU and GDI. The exe is a windowed program
# (no console window opens with it) whose entry is SDL's main shim, which
# calls the game's main. The tests and benchmarks are not built for
# Windows: the Linux build's tests play this exe under Wine, and draw the
# fixed scenes with glidonaut_scenes, built here beside it for them only.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl SDL_mixer)

include(src/sources.cmake)
include(src/platform/windows/sources.cmake)
include(data/files.cmake)
add_library(glidonaut_core STATIC ${GLIDONAUT_GAME_SOURCES} ${GLIDONAUT_PLATFORM_SOURCES})
target_include_directories(glidonaut_core PUBLIC src ${GLIDONAUT_DATA_HEADER_DIR})
target_link_libraries(glidonaut_core PUBLIC PkgConfig::SDL opengl32 glu32 gdi32)

# SDL's main shim (libSDLmain) gives the process its entry and calls the
# game's main, which SDL's header names SDL_main; the entry source is
# compiled with that header, so the name has C linkage as the shim wants.
set(sdl_main ${GLIDONAUT_WINDOWS_DEPS}/lib/libSDLmain.a)
set_source_files_properties(${GLIDONAUT_ENTRY_SOURCE} PROPERTIES COMPILE_OPTIONS "-include;SDL_main.h")

add_executable(glidonaut WIN32 ${GLIDONAUT_ENTRY_SOURCE})
target_link_libraries(glidonaut PRIVATE mingw32 ${sdl_main} glidonaut_core)
include(windows/icon.cmake)
glidonaut_windows_resources(glidonaut)

# The fixed scenes of scenes/ drawn in the game's window and written out,
# and the game's frames timed, for the Wine tests and the figures beside
# the Linux build's. It starts as the game does, through SDL's main shim,
# so what it prints goes to stdout.txt beside it.
add_executable(glidonaut_scenes WIN32
    tests/windows/scenes_main.cpp
    scenes/scenes.cpp
    scenes/full_track.cpp)
target_include_directories(glidonaut_scenes PRIVATE scenes)
target_link_libraries(glidonaut_scenes PRIVATE mingw32 ${sdl_main} glidonaut_core)
