# The browser platform: the page (its question, keys, pointer and end),
# the WebGL drawing layer behind the game's OpenGL calls and the C
# library's sequence of the desktop.
set(GLIDONAUT_PLATFORM_SOURCES)
foreach(source
        run.cpp
        window.cpp
        page.cpp
        question.cpp
        fingers.cpp
        gl_calls.cpp
        gl_batch.cpp
        gl_primitives.cpp
        gl_bitmaps.cpp
        data_file.cpp)
    list(APPEND GLIDONAUT_PLATFORM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
# The glyphs built into the game, which Linux and the browser draw with,
# and the GNU C library's sequence, shared with Windows.
list(APPEND GLIDONAUT_PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../glyph_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../game_glyphs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../glibc_random.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../glibc_sequence.cpp)
set(GLIDONAUT_PLATFORM_JS ${CMAKE_CURRENT_LIST_DIR}/gl.js ${CMAKE_CURRENT_LIST_DIR}/page.js)
