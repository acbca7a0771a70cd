# The Linux desktop: SDL on X11 or Wayland (the shared SDL desktop in
# sdl/), the start-up question's window, the start-up checks and messages.
include(${CMAKE_CURRENT_LIST_DIR}/../sdl/sources.cmake)
set(GLIDONAUT_PLATFORM_SOURCES ${GLIDONAUT_SDL_DESKTOP_SOURCES})
foreach(source
        run.cpp
        console.cpp
        library_messages.cpp
        session_bus.cpp
        desktop.cpp
        held_keys.cpp
        sdl_start.cpp
        start_failure.cpp
        random.cpp
        renderer_setup.cpp
        dialog_window.cpp
        question.cpp
        message.cpp
        surface_draw.cpp
        stop_signals.cpp
        notice.cpp
        display_check.cpp
        x11_window.cpp
        x11_monitors.cpp
        x11_screen_keeper.cpp
        x11_errors.cpp
        sound_server.cpp
        data_file.cpp)
    list(APPEND GLIDONAUT_PLATFORM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
# The glyphs built into the game, which Linux and the browser draw with;
# their file's reader is the library glyph_file, which the tools share.
list(APPEND GLIDONAUT_PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../game_glyphs.cpp)
