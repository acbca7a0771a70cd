# The browser game in a real headless Chromium: the page served from a
# server of the test's own, played by real clicks and keys, its pictures
# against the native game's. The harness's driver (harness/driver.mjs)
# drives the browser; `make web` builds the game into build/web and its
# test copy into build/web-test.
# The native pictures are drawn by the picture check of scenes/.
find_package(nlohmann_json REQUIRED)

set(WEB_PICTURES ${CMAKE_CURRENT_BINARY_DIR}/web-pictures)
add_executable(web_tests web/scenes_test.cpp web/play_test.cpp web/visitor_test.cpp
    web/page_test.cpp web/density_test.cpp web/firefox_test.cpp)
target_link_libraries(web_tests PRIVATE test_support scene_fixtures GTest::gtest_main)
target_compile_definitions(web_tests PRIVATE
    GLIDONAUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GLIDONAUT_CMAKE="${CMAKE_COMMAND}"
    GLIDONAUT_WEB_PICTURES="${WEB_PICTURES}"
    GLIDONAUT_PICTURE_CHECK="$<TARGET_FILE:picture_check>"
    GLIDONAUT_PICTURE_CHECK_TEXTLESS="$<TARGET_FILE:picture_check_textless>")
add_dependencies(web_tests picture_check picture_check_textless)

# The native pictures are drawn once, before the scenes that compare with
# them. Each test starts a browser of its own.
gtest_discover_tests(web_tests
    TEST_FILTER "WebNativePictures.*"
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "web."
    PROPERTIES TIMEOUT 600 LABELS web FIXTURES_SETUP web_native_pictures)
gtest_discover_tests(web_tests
    TEST_FILTER "EveryScene/*"
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "web."
    PROPERTIES TIMEOUT 600 LABELS web FIXTURES_REQUIRED web_native_pictures)
gtest_discover_tests(web_tests
    TEST_FILTER "-WebNativePictures.*:EveryScene/*"
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "web."
    PROPERTIES TIMEOUT 600 LABELS web)
