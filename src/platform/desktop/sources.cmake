# The desktop platform: SDL on X11 or Wayland, the start-up question's
# window, the start-up checks and messages.
set(GLIDONAUT_PLATFORM_SOURCES)
foreach(source
        entry.cpp
        sdl_start.cpp
        start_failure.cpp
        window.cpp
        picture_place.cpp
        input.cpp
        random.cpp
        icon.cpp
        renderer_setup.cpp
        dialog.cpp
        surface_draw.cpp
        stop_signals.cpp
        notice.cpp
        display_check.cpp
        x11_window.cpp
        sound_server.cpp
        data_file.cpp)
    list(APPEND GLIDONAUT_PLATFORM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
