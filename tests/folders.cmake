# The tests of each source folder live in the tests folder of the same name
# (tests/game holds the tests of src/game, and so on), one file per source
# file. Their CTest names start with the folder ("game.CameraTest.GlideEases...")
# and they carry the folder as a label, so `ctest -L game` runs them all.
# A second label tells the kind: "logic" runs headless, "pixels" draws into
# a real GL window on a private display and reads the pixels back, "window"
# drives a real window with real key and mouse events.

# Headless tests of one folder, linking only the game's core; the sanitizer
# build runs them again. The arguments after the target are its files.
function(add_logic_tests folder target)
    add_executable(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE test_kit_core glidonaut_core GTest::gtest_main)
    gtest_discover_tests(${target}
        TEST_PREFIX "${folder}."
        DISCOVERY_TIMEOUT 60
        TEST_LIST ${target}_list
        PROPERTIES TIMEOUT 300)
    label_tests(${target}_list ${folder} logic)
endfunction()

# Tests of one folder that need the test kit: a private display, private
# font set-ups, or the shared GL window of the drawing tests.
function(add_kit_tests folder target kind)
    add_executable(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE test_support glidonaut_core GTest::gtest_main)
    gtest_discover_tests(${target}
        TEST_PREFIX "${folder}."
        DISCOVERY_TIMEOUT 60
        TEST_LIST ${target}_list
        PROPERTIES TIMEOUT 300)
    label_tests(${target}_list ${folder} ${kind})
endfunction()

# The drawing tests of the game and the menu share one 800 x 600 GL window
# on a private display: the kit's drawing window, which the main of
# draw_main opens before the first test and closes after the last.
add_library(draw_support STATIC support/draw_pixels.cpp)
target_link_libraries(draw_support PUBLIC test_support glidonaut_core GTest::gtest)
add_library(draw_main STATIC support/draw_main.cpp)
target_link_libraries(draw_main PUBLIC test_support GTest::gtest)

function(add_pixel_tests folder target)
    add_executable(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE draw_support draw_main)
    gtest_discover_tests(${target}
        TEST_PREFIX "${folder}."
        DISCOVERY_TIMEOUT 60
        TEST_LIST ${target}_list
        PROPERTIES TIMEOUT 300)
    label_tests(${target}_list ${folder} pixels)
endfunction()

# src/app: the screens and their switch, the frame.
add_logic_tests(app app_tests app/screens_test.cpp app/frame_test.cpp)

# src/game: the world objects, the controller and the game screen.
add_logic_tests(game game_tests
    game/track_test.cpp
    game/vehicle_test.cpp
    game/camera_test.cpp
    game/triangles_test.cpp
    game/sparks_test.cpp
    game/controller_test.cpp)
target_compile_definitions(game_tests PRIVATE GLIDONAUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_pixel_tests(game game_pixel_tests
    game/track_draw_test.cpp
    game/sparks_draw_test.cpp
    game/game_draw_test.cpp)

# src/geom: the vector, the view and the grid's lines.
add_logic_tests(geom geom_tests geom/vec2_test.cpp geom/view_test.cpp)
add_pixel_tests(geom geom_pixel_tests geom/grid_test.cpp)

# src/menu: the stage table, the menu's rules and the menu screen.
add_logic_tests(menu menu_tests menu/stages_test.cpp)
add_pixel_tests(menu menu_pixel_tests menu/menu_draw_test.cpp)

# src/services: frame clock, input state, sound bank and bitmap text.
add_logic_tests(services services_tests
    services/clock_test.cpp
    services/input_test.cpp)
add_logic_tests(services services_sound_tests services/sound_test.cpp)
target_compile_definitions(services_sound_tests PRIVATE
    GLIDONAUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_kit_tests(services services_text_tests pixels services/text_test.cpp)

# src/platform: the glyph file and the glyphs built into the game, which
# every platform shares; src/platform/sdl: the window icon; src/platform/linux:
# the renderer settings, the question.
add_logic_tests(platform platform_tests
    platform/glyph_file_test.cpp
    platform/sdl/icon_test.cpp
    platform/linux/renderer_setup_test.cpp)
add_kit_tests(platform platform_dialog_tests window
    platform/linux/question_test.cpp
    platform/linux/dialog_draw_test.cpp)

# The GNU C library's sequence that the browser and Windows draw from, and
# src/platform/web's GL layer, which builds for the desktop too, on a WebGL
# end that records what it is given (it stands in for OpenGL, so it links
# without it).
add_executable(platform_web_tests
    platform/glibc_random_test.cpp
    platform/web/gl_test.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/glibc_random.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/web/gl_calls.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/web/gl_batch.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/web/gl_primitives.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/web/gl_bitmaps.cpp)
target_include_directories(platform_web_tests PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(platform_web_tests PRIVATE GTest::gtest_main PkgConfig::SDL)
gtest_discover_tests(platform_web_tests
    TEST_PREFIX "platform."
    DISCOVERY_TIMEOUT 60
    TEST_LIST platform_web_tests_list
    PROPERTIES TIMEOUT 300)
label_tests(platform_web_tests_list platform logic)

# tools: the build's glyph renderer (the bitmaps FreeType gives, the
# faces fontconfig picks on machines with other fonts, their widths) and
# render_glyphs, run as the build runs it.
add_logic_tests(tools tools_tests tools/face_render_test.cpp)
target_link_libraries(tools_tests PRIVATE face_render)
add_kit_tests(tools tools_font_tests logic tools/fonts_test.cpp)
target_link_libraries(tools_font_tests PRIVATE face_render)
target_compile_definitions(tools_font_tests PRIVATE
    GLIDONAUT_RENDER_GLYPHS="$<TARGET_FILE:render_glyphs>")
add_dependencies(tools_font_tests render_glyphs)

# tests/support: the kit's fresh game against the game's own start-up, in
# the kit's drawing window.
add_kit_tests(support support_tests pixels support/fresh_game_test.cpp)
