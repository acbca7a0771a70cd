# Real-window tests: the built game run on a private X display, driven with
# real key and mouse events and judged from its pixels, output, exit status
# and disk audio.
add_executable(window_tests
    window/startup_test.cpp
    window/play_test.cpp
    window/text_width_test.cpp
    window/opaque_test.cpp
    window/full_screen_test.cpp
    window/monitors_test.cpp
    window/icon_test.cpp
    window/held_keys_test.cpp
    window/renderer_test.cpp
)
target_link_libraries(window_tests PRIVATE test_support GTest::gtest_main)
target_compile_definitions(window_tests PRIVATE
    GLIDONAUT_BINARY="$<TARGET_FILE:glidonaut>"
    GLIDONAUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(window_tests glidonaut)
# The fades are judged frame by frame, which needs the game to draw many
# frames in 700 ms: they run while no other test loads the machine.
gtest_discover_tests(window_tests
    TEST_FILTER "-*Fades*"
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "window."
    PROPERTIES TIMEOUT 300 LABELS window)
gtest_discover_tests(window_tests
    TEST_FILTER "*Fades*"
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "window."
    PROPERTIES TIMEOUT 300 LABELS window RUN_SERIAL TRUE)
