# The Windows desktop: SDL 1.2 on Win32 (the shared SDL desktop in sdl/),
# the question in Windows' own message box, the fonts from the system's
# face, the console, and the GNU C library's sequence shared with the
# browser.
include(${CMAKE_CURRENT_LIST_DIR}/../sdl/sources.cmake)
set(GLIDONAUT_PLATFORM_SOURCES ${GLIDONAUT_SDL_DESKTOP_SOURCES})
foreach(source
        run.cpp
        console.cpp
        desktop.cpp
        held_keys.cpp
        sdl_start.cpp
        start_failure.cpp
        fonts.cpp
        data_file.cpp)
    list(APPEND GLIDONAUT_PLATFORM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
list(APPEND GLIDONAUT_PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../glibc_random.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../glibc_sequence.cpp)
