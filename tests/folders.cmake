# The tests of each source folder live in the tests folder of the same name
# (tests/game holds the tests of src/game, and so on), one file per source
# file. Their CTest names start with the folder ("game.CameraTest.GlideEases...")
# and they carry the folder as a label, so `ctest -L game/` runs them all,
# beside their kind (tests/declare.cmake).

# The drawing tests of the game and the menu share one 800 x 600 GL window
# on a private display: the kit's drawing window, which the main of
# draw_main opens before the first test and closes after the last.
add_library(draw_support STATIC support/draw_pixels.cpp)
target_link_libraries(draw_support PUBLIC test_support glidonaut_core GTest::gtest)
add_library(draw_main STATIC support/draw_main.cpp)
target_link_libraries(draw_main PUBLIC test_support GTest::gtest)

# src/app: the screens and their switch, the frame.
glidonaut_test(app_tests FOLDER app KIND logic
    SOURCES app/screens_test.cpp app/frame_test.cpp)

# src/game: the world objects, the controller and the game screen.
glidonaut_test(game_tests FOLDER game KIND logic SOURCES
    game/track_test.cpp
    game/vehicle_test.cpp
    game/camera_test.cpp
    game/triangles_test.cpp
    game/sparks_test.cpp
    game/controller_test.cpp)
glidonaut_test(game_pixel_tests FOLDER game KIND pixels OWN_MAIN
    LIBRARIES draw_support draw_main
    SOURCES
    game/track_draw_test.cpp
    game/sparks_draw_test.cpp
    game/game_draw_test.cpp)

# src/geom: the vector, the view and the grid's lines.
glidonaut_test(geom_tests FOLDER geom KIND logic
    SOURCES geom/vec2_test.cpp geom/view_test.cpp)
glidonaut_test(geom_pixel_tests FOLDER geom KIND pixels OWN_MAIN
    LIBRARIES draw_support draw_main
    SOURCES geom/grid_test.cpp)

# src/menu: the stage table, the menu's rules and the menu screen.
glidonaut_test(menu_tests FOLDER menu KIND logic SOURCES menu/stages_test.cpp)
glidonaut_test(menu_pixel_tests FOLDER menu KIND pixels OWN_MAIN
    LIBRARIES draw_support draw_main
    SOURCES menu/menu_draw_test.cpp)

# src/services: frame clock, input state, sound bank and bitmap text.
glidonaut_test(services_tests FOLDER services KIND logic SOURCES
    services/clock_test.cpp
    services/input_test.cpp)
glidonaut_test(services_sound_tests FOLDER services KIND logic
    SOURCES services/sound_test.cpp)
glidonaut_test(services_text_tests FOLDER services KIND pixels
    SOURCES services/text_test.cpp)

# src/platform: the glyph file and the glyphs built into the game, which
# every platform shares; src/platform/sdl: the window icon; src/platform/linux:
# the renderer settings, the question.
glidonaut_test(platform_tests FOLDER platform KIND logic SOURCES
    platform/glyph_file_test.cpp
    platform/sdl/icon_test.cpp
    platform/linux/renderer_setup_test.cpp)
glidonaut_test(platform_dialog_tests FOLDER platform KIND desktop SOURCES
    platform/linux/question_test.cpp
    platform/linux/dialog_draw_test.cpp)

# The GNU C library's sequence that the browser and Windows draw from, and
# src/platform/web's GL layer, which builds for the desktop too, on a WebGL
# end that records what it is given (it stands in for OpenGL, so it links
# without it, and without the game's core).
glidonaut_test(platform_web_tests FOLDER platform KIND logic WITHOUT_CORE
    LIBRARIES PkgConfig::SDL
    SOURCES
    platform/glibc_random_test.cpp
    platform/web/gl_test.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/glibc_random.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/web/gl_calls.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/web/gl_batch.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/web/gl_primitives.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/web/gl_bitmaps.cpp)
target_include_directories(platform_web_tests PRIVATE ${PROJECT_SOURCE_DIR}/src)

# tools: the build's glyph renderer (the bitmaps FreeType gives, the
# faces fontconfig picks on machines with other fonts, their widths) and
# render_glyphs, run as the build runs it, with the test kit's private
# font set-ups.
glidonaut_test(tools_tests FOLDER tools KIND logic
    LIBRARIES face_render
    SOURCES tools/face_render_test.cpp)
glidonaut_test(tools_font_tests FOLDER tools KIND logic
    LIBRARIES test_support face_render
    DEPENDS render_glyphs
    SOURCES tools/fonts_test.cpp)

# tests/support: the kit's fresh game against the game's own start-up, in
# the kit's drawing window.
glidonaut_test(support_tests FOLDER support KIND pixels
    SOURCES support/fresh_game_test.cpp)
