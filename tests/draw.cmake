# Drawing of the game screen, the background grid and the menu, judged from
# the pixels of a real 800 x 600 GL window on a private display.
add_executable(draw_tests
    draw_pixels.cpp
    draw_grid_test.cpp
    draw_game_test.cpp
    draw_menu_test.cpp
)
target_link_libraries(draw_tests PRIVATE test_support glidonaut_core GTest::gtest)
gtest_discover_tests(draw_tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 LABELS draw)
