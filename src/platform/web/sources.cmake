# The browser platform: the page (its question, keys, pointer and end),
# the WebGL drawing layer behind the game's OpenGL calls and the C
# library's sequence of the desktop.
set(GLIDONAUT_PLATFORM_SOURCES)
foreach(source
        entry.cpp
        window.cpp
        page.cpp
        question.cpp
        gl.cpp
        random.cpp
        glibc_random.cpp
        data_file.cpp)
    list(APPEND GLIDONAUT_PLATFORM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
set(GLIDONAUT_PLATFORM_JS ${CMAKE_CURRENT_LIST_DIR}/gl.js ${CMAKE_CURRENT_LIST_DIR}/page.js)
