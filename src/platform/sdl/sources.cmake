# What SDL does on any desktop, built by each desktop platform's own list:
# the window and its OpenGL attributes, the picture's place in it, full
# screen at the screen's size, the bitmaps drawn at the picture's scale,
# input from SDL's events, the window icon and the failed start's
# message.
set(GLIDONAUT_SDL_DESKTOP_SOURCES)
foreach(source
        window.cpp
        picture_place.cpp
        scaled_bitmap.cpp
        input.cpp
        icon.cpp
        start_failure.cpp)
    list(APPEND GLIDONAUT_SDL_DESKTOP_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
