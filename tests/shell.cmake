# The application shell: input state, screen machine, sound bank, bitmap
# text and the full-screen question.
add_executable(shell_logic_tests shell_input_test.cpp shell_screen_test.cpp shell_glyphs_test.cpp shell_icon_test.cpp)
target_link_libraries(shell_logic_tests PRIVATE glidonaut_core GTest::gtest_main)
gtest_discover_tests(shell_logic_tests)

add_executable(shell_sound_tests shell_sound_test.cpp)
target_link_libraries(shell_sound_tests PRIVATE glidonaut_core GTest::gtest_main)
target_compile_definitions(shell_sound_tests PRIVATE GLIDONAUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
gtest_discover_tests(shell_sound_tests)

add_executable(shell_text_tests shell_text_test.cpp)
target_link_libraries(shell_text_tests PRIVATE glidonaut_core test_support GTest::gtest_main)
gtest_discover_tests(shell_text_tests)

add_executable(shell_dialog_tests shell_dialog_test.cpp)
target_link_libraries(shell_dialog_tests PRIVATE glidonaut_core test_support GTest::gtest_main)
gtest_discover_tests(shell_dialog_tests)

add_executable(shell_font_tests shell_fonts_test.cpp)
target_link_libraries(shell_font_tests PRIVATE glidonaut_core test_support GTest::gtest_main)
gtest_discover_tests(shell_font_tests)
