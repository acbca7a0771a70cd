# The game's fixed scenes as the picture check draws them in a real window
# on a private display: against the reference pictures kept in
# tests/reference, and full screen against the window. `make
# reference-pictures` draws the references anew.
add_library(scene_pictures STATIC pictures/scene_pictures.cpp)
target_include_directories(scene_pictures PUBLIC pictures)
target_link_libraries(scene_pictures PUBLIC test_support scene_fixtures)
target_compile_definitions(scene_pictures PRIVATE
    GLIDONAUT_PICTURE_CHECK="$<TARGET_FILE:picture_check>"
    GLIDONAUT_PICTURE_CHECK_TEXTLESS="$<TARGET_FILE:picture_check_textless>")

add_executable(picture_tests pictures/reference_test.cpp pictures/full_screen_picture_test.cpp)
target_link_libraries(picture_tests PRIVATE scene_pictures GTest::gtest_main)
target_compile_definitions(picture_tests PRIVATE
    GLIDONAUT_REFERENCE_PICTURES="${PROJECT_SOURCE_DIR}/tests/reference")
add_dependencies(picture_tests picture_check picture_check_textless)
gtest_discover_tests(picture_tests
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "pictures."
    PROPERTIES TIMEOUT 900 LABELS pictures)

# `make reference-pictures` runs it.
add_executable(reference_pictures pictures/reference_pictures.cpp)
target_link_libraries(reference_pictures PRIVATE scene_pictures)
add_dependencies(reference_pictures picture_check picture_check_textless)
