# Build-time tools, run on the build machine and never shipped. The glyph
# renderer finds the face the game's texts are designed in through
# fontconfig and rasterises it with FreeType; render_glyphs writes what it
# renders as the glyph file and as a source of the file's bytes, which the
# game (desktop and browser alike) compiles in, so the game itself reads
# no system font at run time. write_favicon makes the browser build's
# favicon from the window icon. (scripts/make-assets, by contrast, is run
# by hand and draws the icons and sounds kept in the repository.) The tools
# link none of the game's core, only the glyph file's writer, and so build
# before it.
pkg_check_modules(FONTS REQUIRED IMPORTED_TARGET fontconfig freetype2)
find_package(ZLIB REQUIRED)

# The glyph file's writer and reader, compiled once: the renderer writes
# it and the game's core reads it.
add_library(glyph_file STATIC ${PROJECT_SOURCE_DIR}/src/platform/glyph_file.cpp)
target_include_directories(glyph_file PUBLIC ${PROJECT_SOURCE_DIR}/src)

add_library(face_render STATIC ${CMAKE_CURRENT_LIST_DIR}/face_render.cpp)
target_include_directories(face_render PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(face_render PUBLIC glyph_file PkgConfig::FONTS)

add_executable(render_glyphs ${CMAKE_CURRENT_LIST_DIR}/render_glyphs.cpp)
target_link_libraries(render_glyphs PRIVATE face_render)
add_executable(write_favicon ${CMAKE_CURRENT_LIST_DIR}/write_favicon.cpp)
target_link_libraries(write_favicon PRIVATE PkgConfig::SDL ZLIB::ZLIB)

# The glyph file and its bytes as a source, made again whenever the
# renderer changes. A build machine without any face to render from stops
# here, with render_glyphs' word on what to install.
set(GLIDONAUT_GLYPH_DIR ${CMAKE_BINARY_DIR}/glyphs)
set(GLIDONAUT_GLYPH_FILE ${GLIDONAUT_GLYPH_DIR}/glyphs)
set(GLIDONAUT_GLYPH_SOURCE ${GLIDONAUT_GLYPH_DIR}/glyph_bytes.cpp)
add_custom_command(
    OUTPUT ${GLIDONAUT_GLYPH_FILE} ${GLIDONAUT_GLYPH_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIDONAUT_GLYPH_DIR}
    COMMAND render_glyphs ${GLIDONAUT_GLYPH_FILE} ${GLIDONAUT_GLYPH_SOURCE}
    DEPENDS render_glyphs
    COMMENT "Rendering the game's glyphs"
    VERBATIM)

# The game's glyphs, for the game's core and everything that links it.
add_library(glidonaut_glyphs STATIC ${GLIDONAUT_GLYPH_SOURCE})
target_include_directories(glidonaut_glyphs PRIVATE ${PROJECT_SOURCE_DIR}/src)
