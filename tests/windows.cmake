# The Windows game under Wine on the test kit's private X display: its
# message box, its window and full screen, its pictures against the Linux
# build's, a level played, its messages without data and without sound.
# `make windows` builds the exe and the scenes program into
# build/windows/game; the tests skip when it has not. Each test runs in a
# copy of one Wine prefix made for the build folder.
add_executable(windows_tests
    windows/wine.cpp
    windows/question_test.cpp
    windows/play_test.cpp
    windows/messages_test.cpp
    windows/scenes_test.cpp)
target_link_libraries(windows_tests PRIVATE test_support GTest::gtest_main)
target_compile_definitions(windows_tests PRIVATE
    GLIDONAUT_BINARY="$<TARGET_FILE:glidonaut>"
    GLIDONAUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GLIDONAUT_WINDOWS_GAME_DIR="${CMAKE_BINARY_DIR}/windows/game"
    GLIDONAUT_WINDOWS_DLL_DIR="${CMAKE_BINARY_DIR}/windows/deps/bin"
    GLIDONAUT_WINE_PREFIX="${CMAKE_BINARY_DIR}/windows/wine-prefix"
    GLIDONAUT_PICTURE_CHECK="$<TARGET_FILE:picture_check>"
    GLIDONAUT_PICTURE_CHECK_TEXTLESS="$<TARGET_FILE:picture_check_textless>")
add_dependencies(windows_tests picture_check picture_check_textless)
# The exit fade is watched frame by frame, as in the Linux window tests: it
# runs while no other test loads the machine.
gtest_discover_tests(windows_tests
    TEST_FILTER "-*Fades*"
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "windows."
    PROPERTIES TIMEOUT 600 LABELS windows)
gtest_discover_tests(windows_tests
    TEST_FILTER "*Fades*"
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "windows."
    PROPERTIES TIMEOUT 600 LABELS windows RUN_SERIAL TRUE)

# The same program of fixed scenes for Linux, so that the frames of both
# builds are timed by the same code.
add_executable(glidonaut_scenes windows/scenes_main.cpp)
target_link_libraries(glidonaut_scenes PRIVATE scene_fixtures)
